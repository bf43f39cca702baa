// The programs' input files, each with a sound example and the reading its program does, so that the
// message checked is the one the user is shown: the scenario and the store (the driver), EEPROM words
// (the EEPROM page's "From file"), the installer's form description (corvel), INI and CAB (the
// application manager) and the two programs' scripts.
#pragma once

#include "tools/reliability/BadFiles.h"

#include <filesystem>
#include <vector>

namespace reliability {

// Every kind. scratch is a folder for making the sound examples (the store is made by the store itself).
std::vector<FileKind> InputFileKinds(const std::filesystem::path& scratch);

} // namespace reliability
