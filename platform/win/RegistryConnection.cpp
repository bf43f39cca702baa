/*
 * Opens the store file through SQLite and lends out prepared statements by their SQL text. Acquire
 * takes a statement out of m_idle or prepares a new one, and Release must put it back under the
 * same text.
 */
#include "platform/win/RegistryConnection.h"

#include "platform/win/RegistryFailure.h"

#include <sqlite3.h>

namespace win {

namespace {

// The driver daemon and the utility write the same file; a writer waits this long for the other.
constexpr int kBusyTimeoutMs = 5000;

} // namespace

RegistryConnection::RegistryConnection(const std::string& path) : m_path(path)
{
    int rc = sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // The text belongs to the connection, so it is copied before the close. The handle is null
        // when SQLite could not allocate one.
        std::string detail = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw RegistryFailure(ERROR_BADDB, "The registry store \"" + path + "\" cannot be opened: " + detail);
    }
    try {
        Check(sqlite3_extended_result_codes(m_db, 1), "setting up the connection");
        Check(sqlite3_busy_timeout(m_db, kBusyTimeoutMs), "setting the busy time-out");
    } catch (...) {
        // A constructor that throws gets no destructor call, so the connection must be closed
        // here.
        sqlite3_close_v2(m_db);
        throw;
    }
}

RegistryConnection::~RegistryConnection()
{
    for (auto& [sql, statements] : m_idle)
        for (sqlite3_stmt* statement : statements)
            sqlite3_finalize(statement);
    // Statements still lent out are not in m_idle; sqlite3_close_v2 puts off the real close until
    // they are finalized.
    sqlite3_close_v2(m_db);
}

sqlite3_stmt* RegistryConnection::Acquire(const std::string& sql)
{
    auto idle = m_idle.find(sql);
    if (idle != m_idle.end() && !idle->second.empty()) {
        sqlite3_stmt* statement = idle->second.back();
        // Taking it off the list is what lets nested uses of one SQL text each get their own
        // statement.
        idle->second.pop_back();
        return statement;
    }
    sqlite3_stmt* statement = nullptr;
    Check(sqlite3_prepare_v3(m_db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                             nullptr),
          "preparing a statement");
    return statement;
}

void RegistryConnection::Release(const std::string& sql, sqlite3_stmt* statement)
{
    if (!statement)
        return;
    // Reset ends the statement's hold on the database. Its result is ignored because it only
    // repeats the error of the last step.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    m_idle[sql].push_back(statement);
}

int RegistryConnection::Check(int rc, std::string_view what) const
{
    // Extended codes carry the primary code in the low byte: 517 (SQLITE_BUSY_SNAPSHOT) gives 5,
    // SQLITE_BUSY.
    int primary = rc & 0xFF;
    if (primary == SQLITE_OK || primary == SQLITE_ROW || primary == SQLITE_DONE)
        return rc;
    std::string detail = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
    throw RegistryFailure(ERROR_BADDB,
                          "The registry store \"" + m_path + "\" failed while " + std::string(what) + ": " + detail);
}

void RegistryConnection::Execute(const char* sql)
{
    Check(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), sql);
}

} // namespace win
