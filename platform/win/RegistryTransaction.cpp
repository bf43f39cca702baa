#include "platform/win/RegistryTransaction.h"

#include "platform/win/RegistryConnection.h"
#include "platform/win/RegistryLibrary.h"
#include "platform/win/RegistryStatement.h"

namespace win {

// Every write of the registry is a transaction of its own: its BEGIN and COMMIT are prepared once and kept
// with the connection's other statements, not compiled again for each call.
RegistryTransaction::RegistryTransaction(RegistryConnection& db, Kind kind) : m_db(db)
{
    RegistryStatement(m_db, kind == Kind::Write ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED").Run();
    m_open = true;
}

RegistryTransaction::~RegistryTransaction()
{
    // A failed rollback leaves nothing to do: SQLite has already undone the transaction in that case.
    if (m_open)
        Sqlite().exec(m_db.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void RegistryTransaction::Commit()
{
    RegistryStatement(m_db, "COMMIT").Run();
    m_open = false;
}

} // namespace win
