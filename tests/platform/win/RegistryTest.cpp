// The registry's Windows semantics, on a store in a temporary folder.
#include "platform/win/Registry.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<BYTE> SzBytes(std::u16string_view text)
{
    std::vector<BYTE> bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<BYTE>(c & 0xFF));
        bytes.push_back(static_cast<BYTE>(c >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { win::SetRegistryPath(m_folder.File("registry.db")); }
    void TearDown() override { win::CloseRegistry(); }

    HKEY Create(LPCTSTR path)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        return key;
    }

    LONG Open(LPCTSTR path, HKEY* key) { return RegOpenKeyEx(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, key); }

    void SetSz(HKEY key, LPCTSTR name, std::u16string_view text)
    {
        auto bytes = SzBytes(text);
        ASSERT_EQ(RegSetValueEx(key, name, 0, REG_SZ, bytes.data(), static_cast<DWORD>(bytes.size())), ERROR_SUCCESS);
    }

    std::vector<std::u16string> SubKeys(HKEY key)
    {
        std::vector<std::u16string> names;
        for (DWORD i = 0;; ++i) {
            char16_t name[260];
            DWORD length = 260;
            LONG rc = RegEnumKeyEx(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
            if (rc != ERROR_SUCCESS) {
                EXPECT_EQ(rc, ERROR_NO_MORE_ITEMS);
                return names;
            }
            names.emplace_back(name, length);
        }
    }

    test::TempFolder m_folder;
};

struct SzCase {
    std::u16string text;
    DWORD size;
};

TEST_F(RegistryTest, StringValueKeepsItsTerminatingNullAndExactSize)
{
    const SzCase cases[] = {{u"15", 6}, {u"2347", 10}, {u"", 2}, {u"Home AP", 16}};
    HKEY key = Create(u"Comm\\WRX50401\\Parms");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        SetSz(key, u"Rate", c.text);
        DWORD type = 0;
        DWORD size = 0;
        ASSERT_EQ(RegQueryValueEx(key, u"Rate", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
        EXPECT_EQ(type, REG_SZ);
        EXPECT_EQ(size, c.size);
        std::vector<BYTE> data(size + 8, 0xCC);
        DWORD room = static_cast<DWORD>(data.size());
        ASSERT_EQ(RegQueryValueEx(key, u"Rate", nullptr, &type, data.data(), &room), ERROR_SUCCESS);
        EXPECT_EQ(room, c.size);
        data.resize(room);
        EXPECT_EQ(data, SzBytes(c.text));
    }
    RegCloseKey(key);
}

TEST_F(RegistryTest, DwordValueIsFourBytesOfItsType)
{
    HKEY key = Create(u"Comm\\WRX50401\\Parms");
    const BYTE word[4] = {0x78, 0x56, 0x34, 0x12};
    ASSERT_EQ(RegSetValueEx(key, u"DebugModule", 0, REG_DWORD, word, 4), ERROR_SUCCESS);
    DWORD type = 0;
    BYTE out[4] = {};
    DWORD size = sizeof out;
    ASSERT_EQ(RegQueryValueEx(key, u"DebugModule", nullptr, &type, out, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(std::vector<BYTE>(out, out + 4), std::vector<BYTE>(word, word + 4));
    RegCloseKey(key);
}

TEST_F(RegistryTest, EmptyBinaryValueIsStoredAsZeroBytes)
{
    HKEY key = Create(u"Empty");
    ASSERT_EQ(RegSetValueEx(key, u"Nothing", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
    DWORD type = 0;
    DWORD size = 99;
    EXPECT_EQ(RegQueryValueEx(key, u"Nothing", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(size, 0u);
    RegCloseKey(key);
}

TEST_F(RegistryTest, SmallBufferGetsMoreDataWithTheSizeNeededAndIsLeftAlone)
{
    HKEY key = Create(u"Comm\\WRX50401\\Parms");
    SetSz(key, u"Rate", u"15");
    BYTE small[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    DWORD size = sizeof small;
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueEx(key, u"Rate", nullptr, &type, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(small[0], 0xAA);
    RegCloseKey(key);
}

TEST_F(RegistryTest, NamesMatchWithoutRegardToCaseAndKeepTheirSpelling)
{
    HKEY key = Create(u"Comm\\WRX50401\\Parms");
    SetSz(key, u"PowerMode", u"1");
    SetSz(key, u"POWERMODE", u"2"); // the same value, not a second one
    RegCloseKey(key);

    HKEY again = nullptr;
    ASSERT_EQ(Open(u"COMM\\wrx50401\\pARMS", &again), ERROR_SUCCESS);
    BYTE data[16] = {};
    DWORD size = sizeof data;
    ASSERT_EQ(RegQueryValueEx(again, u"powermode", nullptr, nullptr, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::vector<BYTE>(data, data + size), SzBytes(u"2"));
    RegCloseKey(again);

    HKEY comm = nullptr;
    ASSERT_EQ(Open(u"comm", &comm), ERROR_SUCCESS);
    EXPECT_EQ(SubKeys(comm), std::vector<std::u16string>{u"WRX50401"});
    RegCloseKey(comm);
}

TEST_F(RegistryTest, MissingKeyFailsAtOpenAndMissingValueAtQuery)
{
    HKEY key = reinterpret_cast<HKEY>(std::uintptr_t{0x55});
    EXPECT_EQ(Open(u"Comm\\Nowhere", &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);

    HKEY parms = Create(u"Comm\\WRX50401\\Parms");
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(parms, u"Ssid", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValue(parms, u"Ssid"), ERROR_FILE_NOT_FOUND);
    SetSz(parms, u"Ssid", u"lab");
    EXPECT_EQ(RegDeleteValue(parms, u"SSID"), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueEx(parms, u"Ssid", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(parms);
}

// A path is followed a component at a time, each matched without regard to ASCII case only.
TEST_F(RegistryTest, OpeningFollowsEachComponentOfThePath)
{
    RegCloseKey(Create(u"Comm\\Caf\u00E9 l'AP\\50%_x\\Leaf"));
    RegCloseKey(Create(u"Comm\\Other"));
    struct Case {
        const char16_t* path;
        LONG result;
    };
    const Case cases[] = {
        {u"Comm", ERROR_SUCCESS},
        {u"\\comm\\", ERROR_SUCCESS},
        {u"COMM\\CAF\u00E9 L'ap\\50%_X\\leaf", ERROR_SUCCESS},
        {u"Comm\\Caf\u00C9 l'AP", ERROR_FILE_NOT_FOUND}, // only ASCII letters fold
        {u"Comm\\Caf", ERROR_FILE_NOT_FOUND},
        {u"Comm\\Caf\u00E9 l'AP\\50%", ERROR_FILE_NOT_FOUND},
        {u"Comm\\Caf\u00E9 l'AP\\50__x", ERROR_FILE_NOT_FOUND},
        {u"Comm\\Other\\Leaf", ERROR_FILE_NOT_FOUND},
        {u"Leaf", ERROR_FILE_NOT_FOUND},
        {u"Comm\\Caf\u00E9 l'AP\\50%_x\\Leaf\\Deeper", ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.path).ToUtf8());
        HKEY key = nullptr;
        EXPECT_EQ(Open(c.path, &key), c.result);
        EXPECT_EQ(key != nullptr, c.result == ERROR_SUCCESS);
        if (key)
            RegCloseKey(key);
    }

    // From a key below the root, and with no path at all, which opens the key itself.
    HKEY comm = nullptr;
    ASSERT_EQ(Open(u"comm", &comm), ERROR_SUCCESS);
    HKEY leaf = nullptr;
    EXPECT_EQ(RegOpenKeyEx(comm, u"caf\u00E9 l'ap\\50%_x\\LEAF", 0, KEY_READ, &leaf), ERROR_SUCCESS);
    HKEY same = nullptr;
    EXPECT_EQ(RegOpenKeyEx(leaf, nullptr, 0, KEY_READ, &same), ERROR_SUCCESS);
    EXPECT_NE(same, nullptr);
    RegCloseKey(same);
    RegCloseKey(leaf);
    RegCloseKey(comm);
}

TEST_F(RegistryTest, ADeepPathIsFollowedAndDeletedWhole)
{
    auto path = [](int depth) {
        std::u16string text;
        for (int i = 1; i <= depth; ++i)
            text += u"Level" + CString::FromUtf8(std::to_string(i)).str() + (i < depth ? u"\\" : u"");
        return text;
    };
    RegCloseKey(Create(path(20).c_str()));
    for (int depth : {1, 8, 9, 16, 17, 20}) {
        SCOPED_TRACE(depth);
        HKEY key = nullptr;
        EXPECT_EQ(Open(path(depth).c_str(), &key), ERROR_SUCCESS);
        RegCloseKey(key);
    }
    HKEY key = nullptr;
    EXPECT_EQ(Open((path(20) + u"\\Level21").c_str(), &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Open((path(9) + u"\\Nowhere\\" + path(12)).c_str(), &key), ERROR_FILE_NOT_FOUND);

    EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, path(18).c_str()), ERROR_SUCCESS);
    EXPECT_EQ(Open(path(18).c_str(), &key), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(Open(path(17).c_str(), &key), ERROR_SUCCESS);
    EXPECT_TRUE(SubKeys(key).empty());
    RegCloseKey(key);
}

TEST_F(RegistryTest, CreateMakesIntermediateKeysAndReportsWhetherItCreated)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Drivers\\Active\\12\\", 0, nullptr, 0, 0, nullptr, &key,
                             &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    RegCloseKey(key);
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"drivers\\ACTIVE\\12", 0, nullptr, 0, 0, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    RegCloseKey(key);

    HKEY active = nullptr;
    ASSERT_EQ(Open(u"Drivers\\Active\\", &active), ERROR_SUCCESS);
    EXPECT_EQ(SubKeys(active), std::vector<std::u16string>{u"12"});
    RegCloseKey(active);
}

TEST_F(RegistryTest, SubKeysEnumerateInNameOrderThenEnd)
{
    for (auto name : {u"Active\\c", u"Active\\B2", u"Active\\a", u"Active\\b"})
        RegCloseKey(Create(name));
    HKEY active = nullptr;
    ASSERT_EQ(Open(u"Active", &active), ERROR_SUCCESS);
    EXPECT_EQ(SubKeys(active), (std::vector<std::u16string>{u"a", u"b", u"B2", u"c"}));

    char16_t tiny[2];
    DWORD length = 2;
    EXPECT_EQ(RegEnumKeyEx(active, 2, tiny, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    EXPECT_EQ(length, 3u); // "B2" and its null
    length = 2;
    EXPECT_EQ(RegEnumKeyEx(active, 9, tiny, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    RegCloseKey(active);
}

TEST_F(RegistryTest, DeleteKeyTakesTheWholeSubtreeAndNothingBeside)
{
    HKEY deep = Create(u"Tree\\Branch\\Leaf");
    SetSz(deep, u"Name", u"leaf");
    HKEY sibling = Create(u"TreeHouse");
    SetSz(sibling, u"Name", u"kept");
    RegCloseKey(sibling);

    ASSERT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, u"TREE"), ERROR_SUCCESS);
    HKEY probe = nullptr;
    EXPECT_EQ(Open(u"Tree\\Branch\\Leaf", &probe), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Open(u"Tree", &probe), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(Open(u"TreeHouse", &probe), ERROR_SUCCESS);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(probe, u"Name", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    RegCloseKey(probe);

    // A handle to a key that has gone says so instead of writing into nothing, or reading nothing there.
    EXPECT_EQ(RegSetValueEx(deep, u"Name", 0, REG_SZ, nullptr, 0), ERROR_KEY_DELETED);
    DWORD gone = 0;
    EXPECT_EQ(RegQueryValueEx(deep, u"Name", nullptr, nullptr, nullptr, &gone), ERROR_KEY_DELETED);
    char16_t name[16];
    DWORD length = 16;
    EXPECT_EQ(RegEnumKeyEx(deep, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
    HKEY below = nullptr;
    EXPECT_EQ(RegOpenKeyEx(deep, u"Twig", 0, KEY_READ, &below), ERROR_KEY_DELETED);
    EXPECT_EQ(RegOpenKeyEx(deep, nullptr, 0, KEY_READ, &below), ERROR_KEY_DELETED);
    EXPECT_EQ(below, nullptr);
    EXPECT_EQ(Open(u"Tree", &probe), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, u"Tree"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, u""), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCloseKey(deep), ERROR_SUCCESS);
}

TEST_F(RegistryTest, BadHandlesAreRefusedByEveryCall)
{
    HKEY closed = Create(u"Comm");
    ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
    HKEY stale = Create(u"Comm");
    win::CloseRegistry(); // open keys become invalid
    const HKEY bad[] = {nullptr, closed, stale, reinterpret_cast<HKEY>(std::uintptr_t{0xDEADBEEF})};
    for (HKEY key : bad) {
        SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(key));
        HKEY out = nullptr;
        DWORD size = 0;
        char16_t name[8];
        DWORD length = 8;
        EXPECT_EQ(RegOpenKeyEx(key, u"x", 0, 0, &out), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegCreateKeyEx(key, u"x", 0, nullptr, 0, 0, nullptr, &out, nullptr), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegQueryValueEx(key, u"x", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegSetValueEx(key, u"x", 0, REG_BINARY, nullptr, 0), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegDeleteValue(key, u"x"), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegEnumKeyEx(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegDeleteKey(key, u"x"), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    }
}

TEST_F(RegistryTest, ValuesOutliveClosingTheStore)
{
    HKEY key = Create(u"Comm\\WRX50401\\Parms");
    SetSz(key, u"Channel", u"11");
    win::CloseRegistry();
    ASSERT_EQ(Open(u"Comm\\WRX50401\\Parms", &key), ERROR_SUCCESS);
    BYTE data[8] = {};
    DWORD size = sizeof data;
    ASSERT_EQ(RegQueryValueEx(key, u"Channel", nullptr, nullptr, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::vector<BYTE>(data, data + size), SzBytes(u"11"));
    EXPECT_EQ(win::GetRegistryErrorText(), "");
    RegCloseKey(key);
}

} // namespace
