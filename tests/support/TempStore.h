// A registry store of a test's own: a SQLite file in a fresh temporary folder, chosen for the process on
// construction and closed and removed on destruction.
#pragma once

#include "platform/win/WinTypes.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace test {

struct StoredValue {
    DWORD type = 0;
    std::vector<std::uint8_t> data;
};

class TempStore {
public:
    TempStore();
    ~TempStore();
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    const std::string& Folder() const { return m_folder; }
    const std::string& Path() const { return m_path; }

    // The raw value under HKEY_LOCAL_MACHINE key, or nullopt when the key or the value is missing.
    static std::optional<StoredValue> Read(const char16_t* key, const char16_t* name);
    // Stores raw data (creating the key); true on success.
    static bool Write(const char16_t* key, const char16_t* name, DWORD type, const std::vector<std::uint8_t>& data);
    // A REG_SZ value as the store keeps it: UTF-16LE with its terminating null.
    static bool WriteText(const char16_t* key, const char16_t* name, const std::u16string& text);

private:
    TempFolder m_temp;
    std::string m_folder;
    std::string m_path;
};

} // namespace test
