// The store file: where it lives, who may read it, that a foreign file is refused untouched, and that
// two connections (two processes) see each other's writes.
#include "platform/win/Registry.h"
#include "platform/win/RegistryConnection.h"
#include "platform/win/RegistryFile.h"
#include "platform/win/RegistryStore.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Bytes are read in binary mode, so a before-and-after comparison covers the whole file, embedded
// nulls included.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The mask keeps the nine permission bits and drops the file type that st_mode also carries, so
// the result compares directly with 0600 or 0700.
mode_t Mode(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
}

// The handle is closed only on success, and the result code is handed back unchecked, so tests
// that expect a refusal can use this too.
LONG CreateAndClose(LPCTSTR path)
{
    HKEY key = nullptr;
    LONG rc = RegCreateKeyEx(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, 0, nullptr, &key, nullptr);
    if (rc == ERROR_SUCCESS)
        RegCloseKey(key);
    return rc;
}

// "15" as REG_SZ data: two UTF-16 units, low byte first, then a two-byte null. That is the 6
// passed as the size wherever this is written.
const std::vector<std::uint8_t> kSz15 = {'1', 0, '5', 0, 0, 0};

class StoreFileTest : public ::testing::Test {
protected:
    // The store is closed while m_folder still exists, because members are destroyed after
    // TearDown. The path is set through a free function and not held by the fixture, so it is
    // reset here as well.
    void TearDown() override
    {
        win::CloseRegistry();
        win::SetRegistryPath("");
    }
    test::TempFolder m_folder;
};

TEST_F(StoreFileTest, NewStoreIsOwnerOnlyInOwnerOnlyFolders)
{
    // Neither state nor state/sdwlan is made by the test. Both are expected to appear, with mode
    // 0700, when the first key is created.
    std::string file = m_folder.File("state/sdwlan/registry.db");
    win::SetRegistryPath(file);
    ASSERT_EQ(CreateAndClose(u"Comm"), ERROR_SUCCESS);
    EXPECT_EQ(Mode(file), 0600u);
    // Checked while the store is still open, since SQLite normally removes the -wal file when the
    // last connection closes.
    EXPECT_EQ(Mode(file + "-wal"), 0600u); // the journal holds the same data
    EXPECT_EQ(Mode(m_folder.File("state/sdwlan")), 0700u);
    EXPECT_EQ(Mode(m_folder.File("state")), 0700u);
    EXPECT_EQ(win::GetRegistryPath(), file);
}

struct ForeignFile {
    const char* name;
    std::string bytes; // empty: made by the test itself
};

TEST_F(StoreFileTest, ForeignFileIsRefusedByNameAndLeftUnchanged)
{
    // The explicit length keeps the null that ends SQLite's 16-byte file signature; built from the
    // literal alone, the string would stop at 15 bytes.
    std::string header("SQLite format 3\0", 16);
    // The first literal is split after \x7f because a hex escape runs on through following hex
    // digits and would swallow the E. The last case carries a valid signature, so looking at the
    // first 16 bytes is not enough to refuse it.
    const ForeignFile cases[] = {
        {"garbage",
         std::string("\x7f"
                     "ELF not a database at all \x01\x02\x03",
                     30)},
        {"short text", "x"},
        {"sqlite header then garbage", header + std::string(600, '\x5a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = m_folder.File(std::string(c.name) + ".db");
        WriteAll(file, c.bytes);
        win::SetRegistryPath(file);
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Comm", 0, 0, &key), ERROR_BADDB);
        // Creating is tried as well as opening, since it is the call that would have a reason to
        // write to the file.
        EXPECT_EQ(CreateAndClose(u"Comm"), ERROR_BADDB);
        EXPECT_NE(win::GetRegistryErrorText().find(file), std::string::npos) << win::GetRegistryErrorText();
        // Closing comes before the comparison, so anything written during the close would show up
        // too.
        win::CloseRegistry();
        EXPECT_EQ(ReadAll(file), c.bytes);
    }
}

TEST_F(StoreFileTest, SqliteDatabaseOfAnotherKindIsRefusedAndLeftUnchanged)
{
    std::string foreign = m_folder.File("other.db");
    // SQLite takes a zero-length file for an empty database, so the connection below can build its
    // table in it.
    WriteAll(foreign, "");
    {
        // The block ends this connection before the loop reads the file, so the bytes compared are
        // those of a database nobody holds open.
        win::RegistryConnection db(foreign);
        db.Execute("CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('mine')");
    }
    std::string newer = m_folder.File("newer.db");
    win::SetRegistryPath(newer);
    ASSERT_EQ(CreateAndClose(u"Comm"), ERROR_SUCCESS);
    win::CloseRegistry();
    {
        win::RegistryConnection db(newer);
        // user_version is a number SQLite keeps in the database header for the application's use.
        // The file is otherwise a store made just above, so this number alone gets it refused.
        db.Execute("PRAGMA user_version=7");
    }

    for (const auto& file : {foreign, newer}) {
        SCOPED_TRACE(file);
        std::string before = ReadAll(file);
        win::SetRegistryPath(file);
        // The newer file already holds Comm but not the key below it, so success here would need a
        // write and would change the bytes.
        EXPECT_EQ(CreateAndClose(u"Comm\\WRX50401"), ERROR_BADDB);
        EXPECT_NE(win::GetRegistryErrorText().find(file), std::string::npos);
        win::CloseRegistry();
        EXPECT_EQ(ReadAll(file), before);
    }
}

// The boundary next to the refused "short text" case: zero bytes become a store, while a single
// byte is a foreign file.
TEST_F(StoreFileTest, EmptyFileBecomesAStore)
{
    std::string file = m_folder.File("empty.db");
    WriteAll(file, "");
    win::SetRegistryPath(file);
    EXPECT_EQ(CreateAndClose(u"Comm"), ERROR_SUCCESS);
    EXPECT_EQ(win::GetRegistryErrorText(), "");
}

// A null store or state means the variable is unset for that case, not set to nothing.
struct PathCase {
    const char* store;
    const char* state;
    std::string expected;
};

// WLAN_STORE names the file itself, while XDG_STATE_HOME names a folder to which
// sdwlan/registry.db is added. A relative XDG_STATE_HOME is passed over as if unset, so the third
// and fourth cases expect the same path.
TEST(RegistryDefaultPath, FollowsStoreThenStateHomeThenHome)
{
    const char* savedHome = std::getenv("HOME");
    std::string home = savedHome ? savedHome : "";
    const PathCase cases[] = {
        {"/tmp/x/store.db", "/var/state", "/tmp/x/store.db"},
        {nullptr, "/var/state", "/var/state/sdwlan/registry.db"},
        {nullptr, "relative/state", home + "/.local/state/sdwlan/registry.db"},
        {nullptr, nullptr, home + "/.local/state/sdwlan/registry.db"},
    };
    for (const auto& c : cases) {
        c.store ? setenv("WLAN_STORE", c.store, 1) : unsetenv("WLAN_STORE");
        c.state ? setenv("XDG_STATE_HOME", c.state, 1) : unsetenv("XDG_STATE_HOME");
        EXPECT_EQ(win::DefaultRegistryPath(), c.expected);
    }
    unsetenv("WLAN_STORE");
    unsetenv("XDG_STATE_HOME");
}

class SharedStoreTest : public StoreFileTest {
protected:
    // Leaves the key in the file and the API's own connection open, so a test that opens a
    // RegistryStore on m_file has a second connection beside it.
    void SetUp() override
    {
        m_file = m_folder.File("registry.db");
        win::SetRegistryPath(m_file);
        ASSERT_EQ(CreateAndClose(u"Comm\\WRX50401\\Parms"), ERROR_SUCCESS);
    }

    // A failed open and a failed query both give nullopt, which never equals a vector, so the
    // caller's comparison fails in either case. Values up to 64 bytes fit, and the result is cut
    // to the size the query reports.
    std::optional<std::vector<std::uint8_t>> ReadThroughApi(LPCTSTR name)
    {
        HKEY key = nullptr;
        if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Comm\\WRX50401\\Parms", 0, 0, &key) != ERROR_SUCCESS)
            return std::nullopt;
        std::vector<std::uint8_t> data(64);
        DWORD size = 64;
        LONG rc = RegQueryValueEx(key, name, nullptr, nullptr, data.data(), &size);
        RegCloseKey(key);
        if (rc != ERROR_SUCCESS)
            return std::nullopt;
        data.resize(size);
        return data;
    }

    std::string m_file;
};

TEST_F(SharedStoreTest, SecondConnectionSeesWritesBothWays)
{
    win::RegistryStore other(win::PrepareRegistryFile(m_file));
    // The key is looked up in lower case and kept before the API writes, so what follows also
    // shows that the found key stays usable across another connection's write.
    auto parms = other.FindKey(win::RegistryStore::kRootKey, {u"comm", u"wrx50401", u"parms"}).item;
    ASSERT_TRUE(parms);

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Comm\\WRX50401\\Parms", 0, 0, &key), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, u"Rate", 0, REG_SZ, kSz15.data(), 6), ERROR_SUCCESS);
    RegCloseKey(key);
    auto seen = other.GetValue(*parms, u"RATE").item;
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->data, kSz15);

    ASSERT_TRUE(other.SetValue(*parms, u"Channel", REG_SZ, kSz15));
    EXPECT_EQ(ReadThroughApi(u"Channel"), kSz15);
}

TEST_F(SharedStoreTest, AnotherProcessWritingIsSeenByAnOpenConnection)
{
    // This process keeps its own connection open; the child opens the store afresh, so that nothing
    // SQLite holds crosses the fork.
    win::CloseRegistry();
    win::RegistryStore mine(win::PrepareRegistryFile(m_file));
    auto parms = mine.FindKey(win::RegistryStore::kRootKey, {u"Comm", u"WRX50401", u"Parms"}).item;
    ASSERT_TRUE(parms);
    // Shows that the value is absent before the fork, so finding it later can only be the child's
    // work. It also makes this connection read once already, so a stale view would be noticed.
    ASSERT_FALSE(mine.GetValue(*parms, u"Rate").item);

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        HKEY key = nullptr;
        LONG rc = RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Comm\\WRX50401\\Parms", 0, 0, &key);
        if (rc == ERROR_SUCCESS)
            rc = RegSetValueEx(key, u"Rate", 0, REG_SZ, kSz15.data(), 6);
        // _exit skips the exit handlers and static destructors the child inherited from the test
        // program. The exit status is how the child reports back, since a failed expectation there
        // would be recorded in its own copy of memory.
        _exit(rc == ERROR_SUCCESS ? 0 : 1);
    }
    int status = 0;
    // Waiting first guarantees that the child's write has finished before the value is read again.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    auto seen = mine.GetValue(*parms, u"Rate").item;
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->data, kSz15);
}

TEST_F(SharedStoreTest, TwoThreadsWritingAndReadingAllSucceed)
{
    // Each thread writes its own value name, so the number read back must be the one just written
    // even when the threads interleave. Each also has its own failure counter, read after the
    // join, so the counters need no lock.
    auto worker = [](LPCTSTR name, int* failures) {
        for (int i = 0; i < 100; ++i) {
            HKEY key = nullptr;
            if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Comm\\WRX50401\\Parms", 0, 0, &key) != ERROR_SUCCESS) {
                ++*failures;
                continue;
            }
            DWORD word = static_cast<DWORD>(i);
            DWORD out = 0;
            DWORD size = 4;
            if (RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&word), 4) != ERROR_SUCCESS ||
                RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&out), &size) != ERROR_SUCCESS ||
                out != word)
                ++*failures;
            RegCloseKey(key);
        }
    };
    int uiFailures = 0;
    int hostFailures = 0;
    std::thread host(worker, u"HostValue", &hostFailures);
    worker(u"UiValue", &uiFailures);
    host.join();
    EXPECT_EQ(uiFailures, 0);
    EXPECT_EQ(hostFailures, 0);
}

} // namespace
