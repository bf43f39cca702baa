// The command line of each of our programs, parsed by CLI11 into the program's own options: --help and
// --version end the run with their text, and a wrong command line with one line naming the problem.
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>

// CLI11 is large; the sources that build an application include it, the others need only the names.
namespace CLI { // NOLINT(readability-identifier-naming): CLI11's own name
class App;
class Validator;
} // namespace CLI

namespace frontend {

// What the command line decided.
struct ParseOutcome {
    bool run = false;  // the options are filled and the program goes on
    int exitCode = 0;  // otherwise the program ends with this code
    std::string out;   // after printing this (help or version text) on its output
    std::string error; // or this line on its errors
};

// The programs' version: the utility's, as the About page shows it.
std::string ProgramVersion();

// An application object with --version answering "program VERSION" and each option taking its last value
// when given twice, as a hand-written parser would.
void Prepare(CLI::App& app, std::string_view program);

// Parses args (the program name excluded) into what app binds; a wrong command line gives usageExit.
ParseOutcome Parse(CLI::App& app, std::span<const std::string> args, int usageExit);

// Checks of a value; a wrong value is named after its option: "--scale needs a whole number from 1 to 8".
// Prints what a parse that ends the run has to say (a wrong command line as "program: problem" and a hint)
// and gives the exit code.
int EndRun(const ParseOutcome& outcome, std::string_view program, std::ostream& out, std::ostream& err);

// A value that may not be empty ("--store=" is a mistake, not the default).
CLI::Validator NotEmpty();
// A whole number from min to max, decimal or (base 16) hexadecimal, without sign.
CLI::Validator WholeNumber(unsigned long min, unsigned long max, int base = 10);

} // namespace frontend
