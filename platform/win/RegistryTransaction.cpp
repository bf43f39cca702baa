#include "platform/win/RegistryTransaction.h"

#include "platform/win/RegistryConnection.h"
#include "platform/win/RegistryLibrary.h"

namespace win {

RegistryTransaction::RegistryTransaction(RegistryConnection& db, Kind kind) : m_db(db)
{
    m_db.Execute(kind == Kind::Write ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED");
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
    m_db.Execute("COMMIT");
    m_open = false;
}

} // namespace win
