// The result of reading outside input or setting something up: the value, or an error that names the input
// and the place in it. Every parser and set-up step returns this shape; the program that called it decides
// what a failure means (a message, an exit code).
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace base {

struct Error {
    std::string input;   // what was read: a file name, "<built-in>"; empty where only bytes were given
    std::string place;   // where in it: a JSON path, "line 3"; empty for the input as a whole
    std::string problem; // what is wrong there
    int line = 0;        // the 1-based line, for input read line by line; 0 otherwise

    // An error of a reader that knows neither the input's name nor a place worth naming.
    static Error Plain(std::string problem)
    {
        Error error;
        error.problem = std::move(problem);
        return error;
    }

    // An error of text read line by line: "line N: problem"; line 0 stands for the text as a whole.
    static Error AtLine(int line, std::string problem)
    {
        Error error = Plain(std::move(problem));
        error.line = line;
        if (line > 0)
            error.place = "line " + std::to_string(line);
        return error;
    }

    // "input: place: problem", leaving out the parts that are empty.
    std::string Message() const
    {
        std::string text;
        for (const std::string* part : {&input, &place}) {
            if (!part->empty())
                text += *part + ": ";
        }
        return text + problem;
    }
};

template <typename T>
class Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Error error) : m_error(std::move(error)) {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    // Asking a failed result for its value is a fault of the caller; it stops loudly with the error.
    const T& value() const { return m_value ? *m_value : Missing(); }
    T& value() { return m_value ? *m_value : Missing(); }
    const Error& error() const { return m_error; }

private:
    [[noreturn]] T& Missing() const { throw std::logic_error("no value: " + m_error.Message()); }

    std::optional<T> m_value;
    Error m_error;
};

} // namespace base
