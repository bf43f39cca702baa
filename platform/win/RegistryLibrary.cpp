/*
 * Loads SQLite at run time and fills a table of its function pointers. Sqlite gets the table from
 * LoadSqlite, which opens the library and lets Bind look up each listed name; a name that is not
 * found closes the library again and throws.
 */
#include "platform/win/RegistryLibrary.h"

#include "platform/win/RegistryFailure.h"

#include <dlfcn.h>

#include <string>

namespace win {

namespace {

[[noreturn]] void CannotLoad(const std::string& what)
{
    throw RegistryFailure(ERROR_BADDB, "The registry store needs SQLite, but " + what);
}

std::string LastError()
{
    // dlerror clears the message as it returns it, so it is read once, and it may be null.
    const char* error = ::dlerror();
    return error ? error : "no reason given";
}

void* Symbol(void* handle, const char* library, const char* name)
{
    void* symbol = ::dlsym(handle, name);
    if (!symbol)
        CannotLoad(std::string(name) + " is not in " + library + ": " + LastError());
    return symbol;
}

SqliteCalls Bind(void* handle, const char* library)
{
    SqliteCalls calls;
// For open_v2 this sets calls.open_v2 to the address of sqlite3_open_v2, cast to that function's
// own pointer type.
#define WLAN_SQLITE_LOAD(name)                                                                                         \
    calls.name = reinterpret_cast<decltype(calls.name)>(Symbol(handle, library, "sqlite3_" #name));
    WLAN_SQLITE_CALLS(WLAN_SQLITE_LOAD)
#undef WLAN_SQLITE_LOAD
    return calls;
}

} // namespace

SqliteCalls LoadSqlite(const char* library)
{
    void* handle = ::dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        CannotLoad(std::string(library) + " cannot be loaded: " + LastError());
    try {
        return Bind(handle, library);
    } catch (const RegistryFailure&) {
        ::dlclose(handle);
        throw;
    }
}

const SqliteCalls& Sqlite()
{
    // A failed load throws out of the initialiser, so the next store opened tries again.
    static const SqliteCalls calls = LoadSqlite(kSqliteLibrary);
    return calls;
}

} // namespace win
