/*
 * Opens the store file, turns SQLite result codes into exceptions and lends out prepared
 * statements. Acquire hands over an idle statement for the same SQL text or prepares a new one,
 * and Release puts it back into m_idle for the next caller. The destructor finalizes only what is
 * idle before it closes, so borrowed statements have to be released first.
 */
#include "platform/win/RegistryConnection.h"

#include "platform/win/RegistryFailure.h"
#include "platform/win/RegistryLibrary.h"

namespace win {

namespace {

// The driver daemon and the utility write the same file; a writer waits this long for the other.
constexpr int kBusyTimeoutMs = 5000;

} // namespace

RegistryConnection::RegistryConnection(const std::string& path) : m_path(path)
{
    int rc = Sqlite().open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. Its message is copied before
        // close frees it, and the handle must still be closed.
        std::string detail = m_db ? Sqlite().errmsg(m_db) : Sqlite().errstr(rc);
        Sqlite().close(m_db);
        m_db = nullptr;
        throw RegistryFailure(ERROR_BADDB, "The registry store \"" + path + "\" cannot be opened: " + detail);
    }
    // A constructor that throws gets no destructor call, so the handle is closed here.
    try {
        Check(Sqlite().extended_result_codes(m_db, 1), "setting up the connection");
        Check(Sqlite().busy_timeout(m_db, kBusyTimeoutMs), "setting the busy time-out");
    } catch (...) {
        Sqlite().close_v2(m_db);
        throw;
    }
}

RegistryConnection::~RegistryConnection()
{
    for (auto& [sql, statements] : m_idle)
        for (sqlite3_stmt* statement : statements)
            Sqlite().finalize(statement);
    Sqlite().close_v2(m_db);
}

sqlite3_stmt* RegistryConnection::Acquire(const std::string& sql)
{
    auto idle = m_idle.find(sql);
    if (idle != m_idle.end() && !idle->second.empty()) {
        sqlite3_stmt* statement = idle->second.back();
        idle->second.pop_back();
        return statement;
    }
    sqlite3_stmt* statement = nullptr;
    Check(Sqlite().prepare_v3(m_db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                              nullptr),
          "preparing a statement");
    return statement;
}

void RegistryConnection::Release(const std::string& sql, sqlite3_stmt* statement)
{
    if (!statement)
        return;
    // Reset ends the run but keeps the bound values, so these are cleared separately; the next
    // borrower starts with NULL parameters.
    Sqlite().reset(statement);
    Sqlite().clear_bindings(statement);
    m_idle[sql].push_back(statement);
}

int RegistryConnection::Check(int rc, std::string_view what) const
{
    // An extended code carries its primary code in the low byte: 517 & 0xFF is 5, SQLITE_BUSY. The
    // caller gets rc back unmasked.
    int primary = rc & 0xFF;
    if (primary == SQLITE_OK || primary == SQLITE_ROW || primary == SQLITE_DONE)
        return rc;
    std::string detail = m_db ? Sqlite().errmsg(m_db) : Sqlite().errstr(rc);
    throw RegistryFailure(ERROR_BADDB,
                          "The registry store \"" + m_path + "\" failed while " + std::string(what) + ": " + detail);
}

bool RegistryConnection::InTransaction() const
{
    return Sqlite().get_autocommit(m_db) == 0;
}

void RegistryConnection::Execute(const char* sql)
{
    Check(Sqlite().exec(m_db, sql, nullptr, nullptr, nullptr), sql);
}

} // namespace win
