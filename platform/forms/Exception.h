// The forms layer's exception: what reaches the program's entry is shown by TApplication::ShowException.
#pragma once

#include <stdexcept>
#include <string>

namespace forms {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

} // namespace forms
