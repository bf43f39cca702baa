// The desktop program's small file helpers.
#pragma once

#include <string>

namespace forms {

// True when name is an existing file (not a folder).
bool FileExists(const std::string& name);
// True when name is an existing folder.
bool DirectoryExists(const std::string& name);

} // namespace forms
