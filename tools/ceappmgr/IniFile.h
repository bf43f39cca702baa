// An INI file: [Section] lines, each followed by its key=value lines. Section and key names compare
// without regard to case; ';' or '#' at the start of a line begins a comment. The file comes from
// outside, so every bound is checked and the first fault is reported with its line.
#pragma once

#include "platform/base/Result.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ceappmgr {

constexpr std::size_t kMaxIniBytes = 64 * 1024;
constexpr std::size_t kMaxIniLine = 1024;
constexpr std::size_t kMaxIniSections = 256;
constexpr std::size_t kMaxIniKeys = 1024;

struct IniEntry {
    std::string key;
    std::string value;
    int line = 0;
};

struct IniSection {
    std::string name;
    std::vector<IniEntry> entries;
    int line = 0;

    // The value of key; for a key given twice, the first.
    const IniEntry* Find(std::string_view key) const;
};

struct IniFile {
    std::vector<IniSection> sections;

    const IniSection* Find(std::string_view section) const;
};

// Values lose surrounding blanks and one pair of surrounding double quotes. The error names its line
// (0: the file as a whole).
base::Result<IniFile> ParseIni(std::string_view bytes);

bool EqualsNoCase(std::string_view a, std::string_view b);

} // namespace ceappmgr
