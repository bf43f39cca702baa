// A prepared statement on the registry store, finalized with its owner. Binding is by 1-based index.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

namespace win {

class RegistryConnection;

class RegistryStatement {
public:
    RegistryStatement(RegistryConnection& db, std::string_view sql);
    ~RegistryStatement();
    RegistryStatement(const RegistryStatement&) = delete;
    RegistryStatement& operator=(const RegistryStatement&) = delete;

    RegistryStatement& Bind(int index, std::int64_t value);
    RegistryStatement& Bind(int index, std::string_view text);
    RegistryStatement& BindBlob(int index, std::span<const std::uint8_t> bytes);

    // Runs to the next row: true while a row is there, false when the statement is done.
    bool Step();
    // Runs a statement that yields no rows.
    void Run();

    bool IsNull(int column) const;
    std::int64_t Int(int column) const;
    std::string Text(int column) const;
    std::vector<std::uint8_t> Blob(int column) const;

private:
    RegistryConnection& m_db;
    std::string m_sql;
    sqlite3_stmt* m_stmt = nullptr;
};

} // namespace win
