// One SQLite connection to the registry store file. Every SQLite result code goes through Check, which
// turns a failure into a RegistryFailure (ERROR_BADDB) naming the file.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace win {

class RegistryConnection {
public:
    // Opens an existing file for reading and writing; it never creates one, so a wrong path cannot
    // leave an empty database behind.
    explicit RegistryConnection(const std::string& path);
    ~RegistryConnection();
    RegistryConnection(const RegistryConnection&) = delete;
    RegistryConnection& operator=(const RegistryConnection&) = delete;

    // Returns rc when it is a success code (OK, ROW, DONE); otherwise throws with what was being done.
    int Check(int rc, std::string_view what) const;
    void Execute(const char* sql);
    sqlite3* Handle() const { return m_db; }
    bool InTransaction() const;
    // Statements are kept prepared between calls: a key lookup is a handful of statements, and preparing
    // them anew each time costs more than running them. A statement in use is never handed out twice.
    sqlite3_stmt* Acquire(const std::string& sql);
    void Release(const std::string& sql, sqlite3_stmt* statement);
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    sqlite3* m_db = nullptr;
    std::map<std::string, std::vector<sqlite3_stmt*>, std::less<>> m_idle;
};

} // namespace win
