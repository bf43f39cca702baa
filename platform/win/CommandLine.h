// The desktop hands a program its parameters as one line of text; the program splits it into words
// itself, by the rules every desktop program's runtime uses:
// - blanks and tabs outside double quotes separate words; a quoted stretch may hold blanks, and "" is
//   an empty word;
// - 2n backslashes before a double quote give n backslashes, and the quote opens or closes quoting;
//   2n+1 backslashes before a double quote give n backslashes and a literal quote;
// - backslashes not before a double quote are literal;
// - inside quotes, a doubled quote gives one literal quote and quoting goes on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace win {

// Splits a parameter line into words.
std::vector<std::string> SplitCommandLine(std::string_view line);

// Splits a whole command line whose first word names the program. That word follows simpler rules:
// it runs to the next blank, or from an opening quote to the next quote, and backslashes in it are
// always literal (so "\Windows\a b.exe" needs no doubling). The rest is split as parameters.
std::vector<std::string> SplitProgramCommandLine(std::string_view line);

} // namespace win
