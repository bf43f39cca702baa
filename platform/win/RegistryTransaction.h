// A write transaction on the registry store. It takes the write lock at once (BEGIN IMMEDIATE), so two
// processes never both read and then both try to write; it rolls back unless committed.
#pragma once

namespace win {

class RegistryConnection;

class RegistryTransaction {
public:
    enum class Kind { Write, Read };
    // A write transaction takes the write lock at once; a read transaction gives several statements a
    // single snapshot.
    explicit RegistryTransaction(RegistryConnection& db, Kind kind = Kind::Write);
    ~RegistryTransaction();
    RegistryTransaction(const RegistryTransaction&) = delete;
    RegistryTransaction& operator=(const RegistryTransaction&) = delete;

    void Commit();

private:
    RegistryConnection& m_db;
    bool m_open = false;
};

} // namespace win
