// SQLite under the registry store is loaded when the first store is opened: the system's library gives
// every function the store calls, and a library that is missing or is not SQLite is refused with a text
// that names it.
#include "platform/win/RegistryLibrary.h"
#include "platform/win/RegistryFailure.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using testing::HasSubstr;

TEST(RegistryLibrary, TheSystemsSqliteGivesEveryFunctionTheStoreCalls)
{
    const win::SqliteCalls calls = win::LoadSqlite(win::kSqliteLibrary);
#define WLAN_EXPECT_LOADED(name) EXPECT_NE(calls.name, nullptr) << "sqlite3_" #name;
    WLAN_SQLITE_CALLS(WLAN_EXPECT_LOADED)
#undef WLAN_EXPECT_LOADED
    sqlite3* db = nullptr;
    ASSERT_EQ(calls.open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(calls.exec(db, "CREATE TABLE t(x)", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(calls.close_v2(db), SQLITE_OK);
}

struct RefusedLibrary {
    const char* library;
    const char* text; // what the failure says after "The registry store needs SQLite, but "
};

class RegistryLibraryRefused : public testing::TestWithParam<RefusedLibrary> {};

TEST_P(RegistryLibraryRefused, FailsWithATextNamingWhatIsMissing)
{
    try {
        win::LoadSqlite(GetParam().library);
        FAIL() << GetParam().library << " was taken for SQLite";
    } catch (const win::RegistryFailure& failure) {
        EXPECT_EQ(failure.Code(), ERROR_BADDB);
        EXPECT_THAT(failure.what(), HasSubstr(std::string("The registry store needs SQLite, but ") + GetParam().text));
    }
}

INSTANTIATE_TEST_SUITE_P(Libraries, RegistryLibraryRefused,
                         testing::Values(RefusedLibrary{"libwlan-no-such-library.so.0",
                                                        "libwlan-no-such-library.so.0 cannot be loaded: "},
                                         RefusedLibrary{"libc.so.6", "sqlite3_open_v2 is not in libc.so.6: "}));

} // namespace
