/*
 * Tells files from folders by the directory bit of their attributes.
 */
#include "platform/forms/SysUtils.h"

#include "platform/win/DesktopFiles.h"

namespace forms {

bool FileExists(const std::string& name)
{
    const DWORD attributes = GetFileAttributesA(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(const std::string& name)
{
    const DWORD attributes = GetFileAttributesA(name.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing name would
    // pass as a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace forms
