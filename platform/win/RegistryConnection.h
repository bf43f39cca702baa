// One SQLite connection to the registry store file. Every SQLite result code goes through Check, which
// turns a failure into a RegistryFailure (ERROR_BADDB) naming the file.
#pragma once

#include <string>
#include <string_view>

struct sqlite3;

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
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    sqlite3* m_db = nullptr;
};

} // namespace win
