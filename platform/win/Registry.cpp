#include "platform/win/Registry.h"

#include "platform/win/RegistryFailure.h"
#include "platform/win/RegistryFile.h"
#include "platform/win/RegistryHandles.h"
#include "platform/win/RegistryStore.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <new>
#include <optional>

// A marker value, not an address: it must never be dereferenced.
HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(std::uintptr_t{0x80000002});

namespace {

using win::RegistryHandles;
using win::RegistryKeyId;
using win::RegistryStore;

// The utility's UI thread and an in-process driver host both use the registry; one lock covers the
// connection and the handle table.
struct RegistrySession {
    std::mutex mutex;
    std::string chosenPath;
    std::unique_ptr<RegistryStore> store;
    win::RegistryHandles handles;
    std::string errorText;
};

RegistrySession& Session()
{
    static RegistrySession session;
    return session;
}

// A null name reads as the empty name, so a value asked for with null and one asked for with ""
// are the same value.
std::u16string_view Name(LPCTSTR name)
{
    return name ? std::u16string_view(name) : std::u16string_view();
}

// Empty components are skipped, so "Drivers\Active\" and "\Drivers\Active" name the same key.
std::vector<std::u16string> SplitPath(LPCTSTR path)
{
    std::vector<std::u16string> parts;
    std::u16string_view rest = Name(path);
    while (!rest.empty()) {
        // Without a further separator find returns npos, which min turns into the rest's length.
        // "A\B" gives cut 1 and part "A", then "B" gives cut 1 again, and the removal is held to
        // the one character left.
        std::size_t cut = std::min(rest.find(u'\\'), rest.size());
        if (cut > 0)
            parts.emplace_back(rest.substr(0, cut));
        rest.remove_prefix(std::min(cut + 1, rest.size()));
    }
    return parts;
}

// An open store's own path wins over chosenPath, so messages name the file really in use.
std::string PathInUse(const RegistrySession& session)
{
    if (session.store)
        return session.store->Path();
    return session.chosenPath.empty() ? win::DefaultRegistryPath() : session.chosenPath;
}

// The caller must hold the session lock. When preparing or opening the file throws, store stays
// null and the next call tries again; the old error text goes only once an open succeeds.
RegistryStore& OpenStore(RegistrySession& session)
{
    if (!session.store) {
        session.store = std::make_unique<RegistryStore>(win::PrepareRegistryFile(PathInUse(session)));
        session.errorText.clear();
    }
    return *session.store;
}

void CloseStore(RegistrySession& session)
{
    // Handles stand for key ids of this store. Kept across a change of file, they could name
    // unrelated keys there.
    session.store.reset();
    session.handles.Clear();
}

// How a call reaches the store. A write asks whether the key is there and then opens its own write
// transaction; a read is one statement, its own snapshot, which reads whether the key is still there
// together with what it looks up.
enum class Access { Write, Read };

// Runs body(store, key) for a valid handle whose key still exists, turning store failures into their
// result codes and keeping their text for GetRegistryErrorText.
template <Access Kind = Access::Write, typename Body>
LONG WithKey(HKEY handle, Body body)
{
    RegistrySession& session = Session();
    std::lock_guard lock(session.mutex);
    auto key = session.handles.Find(handle);
    if (!key)
        return ERROR_INVALID_HANDLE;
    try {
        RegistryStore& store = OpenStore(session);
        if (Kind == Access::Write && !store.KeyExists(*key))
            return ERROR_KEY_DELETED;
        return body(store, *key, session.handles);
    } catch (const win::RegistryFailure& failure) {
        session.errorText = failure.what();
        return failure.Code();
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

} // namespace

LONG RegOpenKeyEx(HKEY key, LPCTSTR subKey, DWORD, DWORD, HKEY* result)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    return WithKey<Access::Read>(key, [&](RegistryStore& store, RegistryKeyId from, RegistryHandles& handles) -> LONG {
        auto lookup = store.FindKey(from, SplitPath(subKey));
        if (lookup.keyGone)
            return ERROR_KEY_DELETED;
        if (!lookup.item)
            return ERROR_FILE_NOT_FOUND;
        *result = handles.Add(*lookup.item);
        return ERROR_SUCCESS;
    });
}

LONG RegCreateKeyEx(HKEY key, LPCTSTR subKey, DWORD, LPTSTR, DWORD, DWORD, void*, HKEY* result, DWORD* disposition)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    return WithKey(key, [&](RegistryStore& store, RegistryKeyId from, RegistryHandles& handles) -> LONG {
        auto created = store.CreateKey(from, SplitPath(subKey));
        if (!created)
            return ERROR_KEY_DELETED;
        *result = handles.Add(created->key);
        if (disposition)
            *disposition = created->createdNew ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        return ERROR_SUCCESS;
    });
}

// Works on the handle table alone, without WithKey: closing never opens the store, and a handle
// whose key has been deleted can still be closed. The predefined root is accepted and stays
// usable.
LONG RegCloseKey(HKEY key)
{
    RegistrySession& session = Session();
    std::lock_guard lock(session.mutex);
    if (key == HKEY_LOCAL_MACHINE)
        return ERROR_SUCCESS;
    return session.handles.Remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueEx(HKEY key, LPCTSTR valueName, DWORD*, DWORD* type, BYTE* data, DWORD* dataSize)
{
    if (data && !dataSize)
        return ERROR_INVALID_PARAMETER;
    return WithKey<Access::Read>(key, [&](RegistryStore& store, RegistryKeyId id, RegistryHandles&) -> LONG {
        auto lookup = store.GetValue(id, Name(valueName));
        if (lookup.keyGone)
            return ERROR_KEY_DELETED;
        auto& value = lookup.item;
        if (!value)
            return ERROR_FILE_NOT_FOUND;
        if (type)
            *type = value->type;
        if (!dataSize)
            return ERROR_SUCCESS;
        auto size = static_cast<DWORD>(value->data.size());
        if (data && *dataSize < size) {
            *dataSize = size;
            return ERROR_MORE_DATA;
        }
        if (data)
            std::copy(value->data.begin(), value->data.end(), data);
        *dataSize = size;
        return ERROR_SUCCESS;
    });
}

LONG RegSetValueEx(HKEY key, LPCTSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize)
{
    if (!data && dataSize > 0)
        return ERROR_INVALID_PARAMETER;
    std::span<const std::uint8_t> bytes(data, data ? dataSize : 0);
    return WithKey(key, [&](RegistryStore& store, RegistryKeyId id, RegistryHandles&) -> LONG {
        return store.SetValue(id, Name(valueName), type, bytes) ? ERROR_SUCCESS : ERROR_KEY_DELETED;
    });
}

LONG RegDeleteValue(HKEY key, LPCTSTR valueName)
{
    return WithKey(key, [&](RegistryStore& store, RegistryKeyId id, RegistryHandles&) -> LONG {
        return store.DeleteValue(id, Name(valueName)) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

LONG RegEnumKeyEx(HKEY key, DWORD index, LPTSTR name, DWORD* nameLength, DWORD*, LPTSTR keyClass, DWORD* classLength,
                  void*)
{
    if (!name || !nameLength)
        return ERROR_INVALID_PARAMETER;
    return WithKey<Access::Read>(key, [&](RegistryStore& store, RegistryKeyId id, RegistryHandles&) -> LONG {
        auto lookup = store.SubKeyName(id, index);
        if (lookup.keyGone)
            return ERROR_KEY_DELETED;
        auto& subKey = lookup.item;
        if (!subKey)
            return ERROR_NO_MORE_ITEMS;
        auto length = static_cast<DWORD>(subKey->size());
        if (*nameLength < length + 1) {
            *nameLength = length + 1;
            return ERROR_MORE_DATA;
        }
        std::copy(subKey->begin(), subKey->end(), name);
        name[length] = u'\0';
        *nameLength = length;
        if (keyClass && classLength && *classLength > 0)
            keyClass[0] = u'\0';
        if (classLength)
            *classLength = 0;
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteKey(HKEY key, LPCTSTR subKey)
{
    auto path = SplitPath(subKey);
    // Deleting through an empty name would take the key itself, or all of HKEY_LOCAL_MACHINE.
    if (path.empty())
        return ERROR_INVALID_PARAMETER;
    return WithKey(key, [&](RegistryStore& store, RegistryKeyId id, RegistryHandles&) -> LONG {
        return store.DeleteKey(id, path) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

namespace win {

void SetRegistryPath(const std::string& path)
{
    RegistrySession& session = Session();
    std::lock_guard lock(session.mutex);
    // Handles survive when the path is the one already open. Any other path, the empty one
    // included, closes the store; an empty choice then leads back to DefaultRegistryPath.
    if (session.store && session.store->Path() != path)
        CloseStore(session);
    session.chosenPath = path;
    session.errorText.clear();
}

std::string GetRegistryPath()
{
    RegistrySession& session = Session();
    std::lock_guard lock(session.mutex);
    return PathInUse(session);
}

// The chosen path is kept, so the next call that needs the store opens the same choice again.
void CloseRegistry()
{
    RegistrySession& session = Session();
    std::lock_guard lock(session.mutex);
    CloseStore(session);
}

std::string GetRegistryErrorText()
{
    RegistrySession& session = Session();
    std::lock_guard lock(session.mutex);
    return session.errorText;
}

std::string CheckRegistry()
{
    RegistrySession& session = Session();
    std::lock_guard lock(session.mutex);
    try {
        // Does no work when the store is already open, so an empty answer then says nothing new
        // about the file.
        OpenStore(session);
        return {};
    } catch (const win::RegistryFailure& failure) {
        session.errorText = failure.what();
        return session.errorText;
    } catch (const std::bad_alloc&) {
        return "The registry store " + PathInUse(session) + " cannot be opened: out of memory";
    }
}

std::string CheckRegistryIntegrity()
{
    RegistrySession& session = Session();
    std::lock_guard lock(session.mutex);
    try {
        // Damage found here is returned but not kept in errorText; only a thrown RegistryFailure
        // is.
        const std::string problem = OpenStore(session).IntegrityProblem();
        return problem.empty() ? std::string() : "The registry store " + PathInUse(session) + " is damaged: " + problem;
    } catch (const win::RegistryFailure& failure) {
        session.errorText = failure.what();
        return session.errorText;
    } catch (const std::bad_alloc&) {
        return "The registry store " + PathInUse(session) + " cannot be checked: out of memory";
    }
}

} // namespace win
