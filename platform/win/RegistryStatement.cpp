#include "platform/win/RegistryStatement.h"

#include "platform/win/RegistryConnection.h"
#include "platform/win/RegistryLibrary.h"

namespace win {

RegistryStatement::RegistryStatement(RegistryConnection& db, std::string_view sql) : m_db(db), m_sql(sql)
{
    m_stmt = m_db.Acquire(m_sql);
}

RegistryStatement::~RegistryStatement()
{
    m_db.Release(m_sql, m_stmt);
}

RegistryStatement& RegistryStatement::Bind(int index, std::int64_t value)
{
    m_db.Check(Sqlite().bind_int64(m_stmt, index, value), "binding a number");
    return *this;
}

RegistryStatement& RegistryStatement::Bind(int index, std::string_view text)
{
    m_db.Check(Sqlite().bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT),
               "binding a name");
    return *this;
}

RegistryStatement& RegistryStatement::BindBlob(int index, std::span<const std::uint8_t> bytes)
{
    // A null pointer would bind SQL NULL; an empty value is a zero-length blob.
    if (bytes.empty())
        m_db.Check(Sqlite().bind_zeroblob(m_stmt, index, 0), "binding value data");
    else
        m_db.Check(Sqlite().bind_blob(m_stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT),
                   "binding value data");
    return *this;
}

bool RegistryStatement::Step()
{
    return (m_db.Check(Sqlite().step(m_stmt), m_sql) & 0xFF) == SQLITE_ROW;
}

void RegistryStatement::Run()
{
    while (Step()) {}
}

bool RegistryStatement::IsNull(int column) const
{
    return Sqlite().column_type(m_stmt, column) == SQLITE_NULL;
}

std::int64_t RegistryStatement::Int(int column) const
{
    return Sqlite().column_int64(m_stmt, column);
}

std::string RegistryStatement::Text(int column) const
{
    const unsigned char* text = Sqlite().column_text(m_stmt, column);
    int length = Sqlite().column_bytes(m_stmt, column);
    if (!text || length <= 0)
        return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
}

std::vector<std::uint8_t> RegistryStatement::Blob(int column) const
{
    const void* data = Sqlite().column_blob(m_stmt, column);
    int length = Sqlite().column_bytes(m_stmt, column);
    if (!data || length <= 0)
        return {};
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return std::vector<std::uint8_t>(bytes, bytes + length);
}

} // namespace win
