// The keys and values of HKEY_LOCAL_MACHINE in the store file. Keys are rows with a parent; names keep
// the spelling they were created with and are matched through an ASCII case fold. Every write runs in
// its own immediate transaction, so another process sees each change whole or not at all.
#pragma once

#include "platform/win/RegistryConnection.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace win {

using RegistryKeyId = std::int64_t;

struct RegistryValue {
    DWORD type = 0;
    std::vector<std::uint8_t> data;
};

// What a lookup below a key found: the key itself gone, or the item, which may be missing.
template <typename T>
struct RegistryLookup {
    bool keyGone = false;
    std::optional<T> item;
};

struct RegistryCreated {
    RegistryKeyId key = 0;
    bool createdNew = false;
};

class RegistryStore {
public:
    // The schema marker (SQLite's application id) and version of the store format.
    static constexpr std::int64_t kApplicationId = 0x57524547; // "WREG"
    static constexpr std::int64_t kSchemaVersion = 1;
    static constexpr RegistryKeyId kRootKey = 1;

    // Opens the file (PrepareRegistryFile first), creating the schema in an empty file and refusing
    // a file that is not a store. Throws RegistryFailure (ERROR_BADDB) with a text naming the file.
    explicit RegistryStore(const std::string& path);

    RegistryConnection& Connection() { return m_db; }
    const std::string& Path() const { return m_db.Path(); }

    bool KeyExists(RegistryKeyId key);
    // Follows path components below from, in one statement; the item is missing when a component is.
    RegistryLookup<RegistryKeyId> FindKey(RegistryKeyId from, const std::vector<std::u16string>& path);
    // Creates what is missing of path below from. nullopt when from itself has gone.
    std::optional<RegistryCreated> CreateKey(RegistryKeyId from, const std::vector<std::u16string>& path);
    // Deletes the key at path below from with everything under it; false when it does not exist.
    bool DeleteKey(RegistryKeyId from, const std::vector<std::u16string>& path);
    // The name of the index-th sub-key in name order. Each lookup is one statement, which reads one
    // snapshot of the store, the key's own row with the rest.
    RegistryLookup<std::u16string> SubKeyName(RegistryKeyId key, DWORD index);
    RegistryLookup<RegistryValue> GetValue(RegistryKeyId key, std::u16string_view name);
    // False when the key has gone.
    bool SetValue(RegistryKeyId key, std::u16string_view name, DWORD type, std::span<const std::uint8_t> data);
    bool DeleteValue(RegistryKeyId key, std::u16string_view name);

    // SQLite's own check of the whole file: empty when it holds, else what it found.
    std::string IntegrityProblem();

private:
    void VerifyOrCreateSchema();
    void CreateSchemaInEmptyFile();
    void VerifySchema();
    std::int64_t Pragma(const char* name);
    std::optional<RegistryKeyId> FindChild(RegistryKeyId parent, std::u16string_view name);
    RegistryKeyId InsertChild(RegistryKeyId parent, std::u16string_view name);
    [[noreturn]] void Refuse(const std::string& reason) const;

    RegistryConnection m_db;
};

} // namespace win
