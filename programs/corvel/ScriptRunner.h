// Runs a parsed script against the application's main form.
#pragma once

#include "programs/corvel/Script.h"

#include <ostream>
#include <string>

namespace forms {
class TApplication;
class TForm;
} // namespace forms

namespace corvel {

// The dump of a form: one JSON line with its objects and the message boxes shown since the last dump.
std::string DumpForm(forms::TApplication& application, const forms::TForm& form);

// Checks that every object a step names is on the form (so a wrong name stops the run before any
// step), then runs the steps, writing dumps to out and faults to err. Returns the exit status.
int RunScript(const Script& script, forms::TApplication& application, forms::TForm& form, std::ostream& out,
              std::ostream& err);

} // namespace corvel
