// The SQLite library under the registry store, loaded from the system's shared libsqlite3 when the first
// store is opened rather than by the program loader: a run that never opens the store (--version, --help,
// a command on the kernel's card) does not pay for binding SQLite's symbols. Every SQLite call of the
// store goes through this one table.
#pragma once

#include <sqlite3.h>

namespace win {

// Each entry is SQLite's function of the same name with the "sqlite3_" prefix.
#define WLAN_SQLITE_CALLS(X)                                                                                           \
    X(open_v2)                                                                                                         \
    X(close)                                                                                                           \
    X(close_v2)                                                                                                        \
    X(errmsg)                                                                                                          \
    X(errstr)                                                                                                          \
    X(extended_result_codes)                                                                                           \
    X(busy_timeout)                                                                                                    \
    X(exec)                                                                                                            \
    X(get_autocommit)                                                                                                  \
    X(prepare_v3)                                                                                                      \
    X(reset)                                                                                                           \
    X(clear_bindings)                                                                                                  \
    X(finalize)                                                                                                        \
    X(step)                                                                                                            \
    X(bind_int64)                                                                                                      \
    X(bind_text)                                                                                                       \
    X(bind_blob)                                                                                                       \
    X(bind_zeroblob)                                                                                                   \
    X(column_type)                                                                                                     \
    X(column_int64)                                                                                                    \
    X(column_text)                                                                                                     \
    X(column_blob)                                                                                                     \
    X(column_bytes)

struct SqliteCalls {
// NOLINTNEXTLINE(bugprone-macro-parentheses): the argument names a member, it is no expression
#define WLAN_SQLITE_ENTRY(name) decltype(&::sqlite3_##name) name = nullptr;
    WLAN_SQLITE_CALLS(WLAN_SQLITE_ENTRY)
#undef WLAN_SQLITE_ENTRY
};

// The system's SQLite 3, as the Debian package libsqlite3-0 ships it.
inline constexpr char kSqliteLibrary[] = "libsqlite3.so.0";

// The table of library (a soname or a path), loaded now; throws RegistryFailure (ERROR_BADDB) saying what is
// missing when the library or one of the functions cannot be found. The library stays loaded.
SqliteCalls LoadSqlite(const char* library);

// The table of the system's SQLite, loaded on the first call.
const SqliteCalls& Sqlite();

} // namespace win
