#include "platform/win/RegistryStore.h"

#include "platform/win/CString.h"
#include "platform/win/RegistryFailure.h"
#include "platform/win/RegistryStatement.h"
#include "platform/win/RegistryTransaction.h"

#include <algorithm>
#include <array>
#include <limits>

namespace win {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE keys(id INTEGER PRIMARY KEY AUTOINCREMENT, parent INTEGER, name TEXT NOT NULL,"
    " folded TEXT NOT NULL, UNIQUE(parent, folded));"
    "CREATE TABLE vals(key INTEGER NOT NULL, name TEXT NOT NULL, folded TEXT NOT NULL,"
    " type INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY(key, folded));"
    "INSERT INTO keys(id, parent, name, folded) VALUES(1, NULL, '', '');";

std::string Utf8(std::u16string_view name)
{
    return CString(name).ToUtf8();
}

// Names compare with ASCII letters folded, as the handheld's registry does; other letters are exact.
std::string Folded(std::u16string_view name)
{
    std::string s = Utf8(name);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

} // namespace

RegistryStore::RegistryStore(const std::string& path) : m_db(path)
{
    VerifyOrCreateSchema();
}

void RegistryStore::Refuse(const std::string& reason) const
{
    throw RegistryFailure(ERROR_BADDB, "The registry store \"" + Path() + "\" " + reason + "; it was left as it is");
}

std::int64_t RegistryStore::Pragma(const char* name)
{
    RegistryStatement query(m_db, std::string("PRAGMA ") + name);
    return query.Step() ? query.Int(0) : 0;
}

std::string RegistryStore::IntegrityProblem()
{
    RegistryStatement check(m_db, "PRAGMA integrity_check");
    std::string found;
    while (check.Step()) {
        const std::string line = check.Text(0);
        if (line != "ok")
            found += (found.empty() ? "" : "; ") + line;
    }
    return found;
}

void RegistryStore::VerifyOrCreateSchema()
{
    // Everything is read before anything is written, so a foreign database is refused untouched.
    if (Pragma("page_count") == 0)
        CreateSchemaInEmptyFile();
    else
        VerifySchema();
    m_db.Execute("PRAGMA journal_mode=WAL");
    // In WAL mode NORMAL keeps the store consistent across a crash and syncs only at checkpoints; a
    // setting lost to a power cut is re-applied by the user, a sync on every write costs milliseconds.
    m_db.Execute("PRAGMA synchronous=NORMAL");
}

void RegistryStore::CreateSchemaInEmptyFile()
{
    m_db.Execute("PRAGMA journal_mode=WAL");
    RegistryTransaction transaction(m_db);
    // Another process may have created the store since the check above.
    if (Pragma("application_id") == kApplicationId)
        return VerifySchema();
    RegistryStatement objects(m_db, "SELECT count(*) FROM sqlite_master");
    if (Pragma("application_id") != 0 || (objects.Step() && objects.Int(0) != 0))
        Refuse("is an SQLite database but not a registry store");
    m_db.Execute(kSchema);
    m_db.Execute(("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str());
    m_db.Execute(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
    transaction.Commit();
}

void RegistryStore::VerifySchema()
{
    if (Pragma("application_id") != kApplicationId)
        Refuse("is an SQLite database but not a registry store");
    if (Pragma("user_version") != kSchemaVersion)
        Refuse("has a store format this program does not know (version " + std::to_string(Pragma("user_version")) +
               ")");
    RegistryStatement tables(m_db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN ('keys','vals')");
    if (!tables.Step() || tables.Int(0) != 2 || !KeyExists(kRootKey))
        Refuse("is missing its tables");
}

bool RegistryStore::KeyExists(RegistryKeyId key)
{
    RegistryStatement query(m_db, "SELECT 1 FROM keys WHERE id=?");
    return query.Bind(1, key).Step();
}

std::optional<RegistryKeyId> RegistryStore::FindChild(RegistryKeyId parent, std::u16string_view name)
{
    RegistryStatement query(m_db, "SELECT id FROM keys WHERE parent=? AND folded=?");
    if (!query.Bind(1, parent).Bind(2, Folded(name)).Step())
        return std::nullopt;
    return query.Int(0);
}

RegistryKeyId RegistryStore::InsertChild(RegistryKeyId parent, std::u16string_view name)
{
    RegistryStatement insert(m_db, "INSERT INTO keys(parent, name, folded) VALUES(?, ?, ?)");
    insert.Bind(1, parent).Bind(2, Utf8(name)).Bind(3, Folded(name)).Run();
    RegistryStatement id(m_db, "SELECT last_insert_rowid()");
    id.Step();
    return id.Int(0);
}

namespace {

// A statement follows this many components of a path, each a join on the parent and the folded name;
// a longer path takes several statements, on one snapshot.
constexpr std::size_t kComponentsAStatement = 8;

const std::string& WalkStatement(std::size_t components)
{
    static const auto statements = [] {
        std::array<std::string, kComponentsAStatement + 1> all;
        for (std::size_t n = 0; n <= kComponentsAStatement; ++n) {
            all[n] = "SELECT k" + std::to_string(n) + ".id FROM keys k0";
            for (std::size_t i = 1; i <= n; ++i) {
                const std::string k = "k" + std::to_string(i);
                all[n].append(" LEFT JOIN keys ").append(k).append(" ON ").append(k).append(".parent=k");
                all[n].append(std::to_string(i - 1)).append(".id AND ").append(k).append(".folded=?");
                all[n].append(std::to_string(i + 1));
            }
            all[n] += " WHERE k0.id=?1";
        }
        return all;
    }();
    return statements[components];
}

} // namespace

// The key's own row is read with the path, so that a key that has gone is told from a path that is not there.
RegistryLookup<RegistryKeyId> RegistryStore::FindKey(RegistryKeyId from, const std::vector<std::u16string>& path)
{
    std::optional<RegistryTransaction> snapshot;
    if (path.size() > kComponentsAStatement && !m_db.InTransaction())
        snapshot.emplace(m_db, RegistryTransaction::Kind::Read);
    RegistryKeyId key = from;
    std::size_t at = 0;
    do {
        const std::size_t n = std::min(kComponentsAStatement, path.size() - at);
        RegistryStatement query(m_db, WalkStatement(n));
        query.Bind(1, key);
        for (std::size_t i = 0; i < n; ++i)
            query.Bind(static_cast<int>(i + 2), Folded(path[at + i]));
        if (!query.Step())
            return {at == 0, std::nullopt};
        if (query.IsNull(0))
            return {};
        key = query.Int(0);
        at += n;
    } while (at < path.size());
    if (snapshot)
        snapshot->Commit();
    return {false, key};
}

std::optional<RegistryCreated> RegistryStore::CreateKey(RegistryKeyId from, const std::vector<std::u16string>& path)
{
    RegistryTransaction transaction(m_db);
    if (!KeyExists(from))
        return std::nullopt;
    RegistryCreated result{from, false};
    for (const auto& name : path) {
        if (auto child = FindChild(result.key, name)) {
            result.key = *child;
        } else {
            result.key = InsertChild(result.key, name);
            result.createdNew = true;
        }
    }
    transaction.Commit();
    return result;
}

bool RegistryStore::DeleteKey(RegistryKeyId from, const std::vector<std::u16string>& path)
{
    RegistryTransaction transaction(m_db);
    auto key = FindKey(from, path).item;
    if (!key || *key == kRootKey)
        return false;
    constexpr const char* kSubtree =
        "WITH RECURSIVE sub(id) AS (SELECT ? UNION ALL SELECT keys.id FROM keys JOIN sub ON keys.parent=sub.id) ";
    RegistryStatement values(m_db, std::string(kSubtree) + "DELETE FROM vals WHERE key IN (SELECT id FROM sub)");
    values.Bind(1, *key).Run();
    RegistryStatement keys(m_db, std::string(kSubtree) + "DELETE FROM keys WHERE id IN (SELECT id FROM sub)");
    keys.Bind(1, *key).Run();
    transaction.Commit();
    return true;
}

// The key's row is read with the item, so that a key that has gone is told from one without the item.
RegistryLookup<std::u16string> RegistryStore::SubKeyName(RegistryKeyId key, DWORD index)
{
    RegistryStatement query(m_db,
                            "SELECT (SELECT name FROM keys WHERE parent=?1 ORDER BY folded LIMIT 1 OFFSET ?2)"
                            " FROM keys WHERE id=?1");
    if (!query.Bind(1, key).Bind(2, static_cast<std::int64_t>(index)).Step())
        return {true, std::nullopt};
    if (query.IsNull(0))
        return {};
    return {false, CString::FromUtf8(query.Text(0)).str()};
}

RegistryLookup<RegistryValue> RegistryStore::GetValue(RegistryKeyId key, std::u16string_view name)
{
    RegistryStatement query(m_db,
                            "SELECT vals.type, vals.data FROM keys LEFT JOIN vals ON vals.key=keys.id"
                            " AND vals.folded=?2 WHERE keys.id=?1");
    if (!query.Bind(1, key).Bind(2, Folded(name)).Step())
        return {true, std::nullopt};
    if (query.IsNull(0))
        return {};
    // The file may have been edited by hand: a type or size that the API cannot express is corruption.
    std::int64_t type = query.Int(0);
    RegistryValue value{0, query.Blob(1)};
    if (type < 0 || type > std::numeric_limits<DWORD>::max() || value.data.size() > std::numeric_limits<DWORD>::max())
        throw RegistryFailure(ERROR_BADDB, "The registry store \"" + Path() + "\" holds a value of unknown type");
    value.type = static_cast<DWORD>(type);
    return {false, std::move(value)};
}

bool RegistryStore::SetValue(RegistryKeyId key, std::u16string_view name, DWORD type,
                             std::span<const std::uint8_t> data)
{
    RegistryTransaction transaction(m_db);
    if (!KeyExists(key))
        return false;
    // An existing value keeps the spelling of its name; only its type and data change.
    RegistryStatement upsert(m_db,
                             "INSERT INTO vals(key, name, folded, type, data) VALUES(?, ?, ?, ?, ?)"
                             " ON CONFLICT(key, folded) DO UPDATE SET type=excluded.type, data=excluded.data");
    upsert.Bind(1, key)
        .Bind(2, Utf8(name))
        .Bind(3, Folded(name))
        .Bind(4, static_cast<std::int64_t>(type))
        .BindBlob(5, data);
    upsert.Run();
    transaction.Commit();
    return true;
}

bool RegistryStore::DeleteValue(RegistryKeyId key, std::u16string_view name)
{
    RegistryTransaction transaction(m_db);
    RegistryStatement erase(m_db, "DELETE FROM vals WHERE key=? AND folded=?");
    erase.Bind(1, key).Bind(2, Folded(name)).Run();
    RegistryStatement changes(m_db, "SELECT changes()");
    bool erased = changes.Step() && changes.Int(0) > 0;
    transaction.Commit();
    return erased;
}

} // namespace win
