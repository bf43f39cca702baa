// GetAdaptersInfo: the size protocol and the records of the card interfaces the driver host registers.
#include "platform/win/IpHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <iostream>
#include <linux/if_packet.h>
#include <map>
#include <net/if.h>
#include <optional>
#include <ostream>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// A host interface's record in the fields the listing fills.
struct HostRecord {
    std::string name;
    std::string address;
    std::string mask;
    std::vector<BYTE> mac;
    DWORD index = 0;
    bool operator==(const HostRecord&) const = default;
};

std::ostream& operator<<(std::ostream& out, const HostRecord& r)
{
    out << r.name << " " << r.address << "/" << r.mask << " index " << r.index << " mac";
    for (BYTE b : r.mac)
        out << " " << static_cast<int>(b);
    return out;
}

std::string DottedOrEmpty(const sockaddr* address)
{
    char text[INET_ADDRSTRLEN] = {};
    if (!address || address->sa_family != AF_INET)
        return {};
    return inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text) ? text : "";
}

// The host's interfaces as the C library's getifaddrs lists them, taken the way the listing must take
// them: loopback left out, the first IPv4 address of each name, the hardware address and index of the
// interface's packet entry of that name, else the index the kernel gives the name.
std::vector<HostRecord> HostRecordsFromGetifaddrs()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    std::map<std::string, const sockaddr_ll*> links;
    std::vector<HostRecord> records;
    for (const ifaddrs* it = list; it; it = it->ifa_next) {
        if (!it->ifa_addr || !it->ifa_name || (it->ifa_flags & IFF_LOOPBACK))
            continue;
        if (it->ifa_addr->sa_family == AF_PACKET)
            links[it->ifa_name] = reinterpret_cast<const sockaddr_ll*>(it->ifa_addr);
        else if (it->ifa_addr->sa_family == AF_INET &&
                 std::none_of(records.begin(), records.end(), [&](const auto& r) { return r.name == it->ifa_name; }))
            records.push_back({it->ifa_name, DottedOrEmpty(it->ifa_addr), DottedOrEmpty(it->ifa_netmask), {}, 0});
    }
    for (auto& record : records) {
        if (const auto link = links.find(record.name); link != links.end()) {
            const sockaddr_ll* ll = link->second;
            record.mac.assign(ll->sll_addr, ll->sll_addr + std::min<std::size_t>(ll->sll_halen, 8));
            record.index = static_cast<DWORD>(ll->sll_ifindex);
        } else {
            record.index = if_nametoindex(record.name.c_str());
        }
    }
    freeifaddrs(list);
    return records;
}

// The host's records as the two calls the Status page makes list them; nullopt when a call fails.
std::optional<std::vector<HostRecord>> ListedHostRecords()
{
    ULONG size = 0;
    const ULONG probe = GetAdaptersInfo(nullptr, &size);
    if (probe == ERROR_NO_DATA)
        return std::vector<HostRecord>();
    if (probe != ERROR_BUFFER_OVERFLOW)
        return std::nullopt;
    std::vector<IP_ADAPTER_INFO> records(size / sizeof(IP_ADAPTER_INFO));
    if (GetAdaptersInfo(records.data(), &size) != static_cast<ULONG>(ERROR_SUCCESS))
        return std::nullopt;
    std::vector<HostRecord> listed;
    for (const IP_ADAPTER_INFO& record : records)
        listed.push_back({record.AdapterName, record.IpAddressList.IpAddress.String, record.IpAddressList.IpMask.String,
                          std::vector<BYTE>(record.Address, record.Address + record.AddressLength), record.Index});
    return listed;
}

bool RunIp(std::vector<std::string> args)
{
    args.insert(args.begin(), "ip");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "ip", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

constexpr int kCannotSetUp = 77;

// In a network namespace of its own: an address on the loopback interface beside 127.0.0.1, aliases, a
// label that names another interface, one that names the loopback interface and one that names none, a
// point-to-point peer, an interface without a hardware address, a /31. Returns the child's exit code.
int CompareInANetworkOfItsOwn()
{
    if (unshare(CLONE_NEWNET) != 0)
        return kCannotSetUp;
    const std::vector<std::vector<std::string>> setup = {
        {"link", "set", "lo", "up"},
        {"addr", "add", "10.5.0.1/32", "dev", "lo"},
        {"link", "add", "v0", "type", "veth", "peer", "name", "v1"},
        {"link", "add", "v2", "type", "veth", "peer", "name", "v3"},
        {"tuntap", "add", "t0", "mode", "tun"},
        {"addr", "add", "10.9.0.1/24", "dev", "v0"},
        {"addr", "add", "10.9.0.2/16", "dev", "v0", "label", "v0:al"},
        {"addr", "add", "10.9.1.3/20", "dev", "v0", "label", "v2"},
        {"addr", "add", "10.9.1.4/20", "dev", "v0", "label", "lo"},
        {"addr", "add", "10.9.1.5/20", "dev", "v0", "label", "zz9"},
        {"addr", "add", "10.8.0.1", "peer", "10.8.0.2", "dev", "v1"},
        {"addr", "add", "10.7.0.1/8", "dev", "t0"},
        {"addr", "add", "10.3.0.1/31", "dev", "v3"},
    };
    for (const auto& command : setup)
        if (!RunIp(command))
            return kCannotSetUp;
    win::SetHostInterfacesListed(true);
    const std::vector<HostRecord> expected = HostRecordsFromGetifaddrs();
    const auto listed = ListedHostRecords();
    if (expected.size() != 8 || !listed || *listed != expected) {
        std::cerr << "getifaddrs:\n";
        for (const HostRecord& record : expected)
            std::cerr << "  " << record << "\n";
        std::cerr << "listed:\n";
        for (const HostRecord& record : listed.value_or(std::vector<HostRecord>()))
            std::cerr << "  " << record << "\n";
        return 1;
    }
    return 0;
}

// Registers card interfaces and checks the records GetAdaptersInfo returns for them, alone or
// beside the host's own interfaces. The registrations and the host listing switch live outside the
// fixture, so SetUp hides the host's interfaces to make record counts exact, and TearDown removes
// what Register added and switches the listing on again. Most checks go through List, which asks
// for the size and then fetches the records.
class IpHelperTest : public ::testing::Test {
protected:
    void SetUp() override { win::SetHostInterfacesListed(false); }
    void TearDown() override
    {
        // The list can hold a name twice, or one the test has already unregistered, so names that
        // are no longer registered are passed here too.
        for (const auto& name : m_registered)
            win::UnregisterCardInterface(name);
        win::SetHostInterfacesListed(true);
    }

    void Register(const CString& name, const std::string& ip, std::array<std::uint8_t, 6> mac)
    {
        win::RegisterCardInterface(name, ip, mac);
        m_registered.push_back(name);
    }

    // The two calls the Status page makes: size first, then the records.
    std::vector<IP_ADAPTER_INFO> List()
    {
        ULONG size = 0;
        // A null buffer with size 0 is the size query: the call reports an overflow and stores the
        // number of bytes needed in size.
        EXPECT_EQ(GetAdaptersInfo(nullptr, &size), ERROR_BUFFER_OVERFLOW);
        std::vector<IP_ADAPTER_INFO> records(size / sizeof(IP_ADAPTER_INFO));
        // The division above drops a remainder, so multiplying back shows whether the size was a
        // whole number of records.
        EXPECT_EQ(size, records.size() * sizeof(IP_ADAPTER_INFO));
        EXPECT_EQ(GetAdaptersInfo(records.data(), &size), static_cast<ULONG>(ERROR_SUCCESS));
        // The Next pointers refer to this vector's own storage. Returning it by move or in place
        // keeps them valid; a copy's pointers would still lead into the old vector.
        return records;
    }

    std::vector<CString> m_registered;
};

TEST_F(IpHelperTest, NoAdapterGivesNoData)
{
    // An empty list has its own result, ERROR_NO_DATA, and is not reported as an overflow with a
    // size of 0.
    ULONG size = 0;
    EXPECT_EQ(GetAdaptersInfo(nullptr, &size), ERROR_NO_DATA);
    EXPECT_EQ(GetAdaptersInfo(nullptr, nullptr), static_cast<ULONG>(ERROR_INVALID_PARAMETER));
}

TEST_F(IpHelperTest, TooSmallBufferIsToldTheSizeAndLeftAlone)
{
    Register(u"WRX50401", "192.168.1.7", {0x00, 0x0B, 0x6B, 0x11, 0x22, 0x33});
    Register(u"WRX50402", "10.0.0.9", {});
    ULONG needed = 0;
    ASSERT_EQ(GetAdaptersInfo(nullptr, &needed), ERROR_BUFFER_OVERFLOW);
    EXPECT_EQ(needed, 2 * sizeof(IP_ADAPTER_INFO));

    std::vector<IP_ADAPTER_INFO> one(1);
    // A marker value: if it is still 77 after the failed call, the first record was not partly
    // filled.
    one[0].ComboIndex = 77;
    // Room for one record when two are registered; the call must raise size to the full need, the
    // same figure the null query gave.
    ULONG size = sizeof(IP_ADAPTER_INFO);
    EXPECT_EQ(GetAdaptersInfo(one.data(), &size), ERROR_BUFFER_OVERFLOW);
    EXPECT_EQ(size, needed);
    EXPECT_EQ(one[0].ComboIndex, 77u);
}

TEST_F(IpHelperTest, RegisteredCardAppearsWithItsNameAddressAndMac)
{
    Register(u"WRX50401", "192.168.1.7", {0x00, 0x0B, 0x6B, 0x11, 0x22, 0x33});
    Register(u"Card\u00E9", "10.0.0.9", {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF});
    auto records = List();
    ASSERT_EQ(records.size(), 2u);

    const IP_ADAPTER_INFO* first = &records[0];
    EXPECT_STREQ(first->AdapterName, "WRX50401");
    EXPECT_STREQ(first->IpAddressList.IpAddress.String, "192.168.1.7");
    EXPECT_EQ(first->AddressLength, 6u);
    EXPECT_EQ(std::vector<BYTE>(first->Address, first->Address + 6),
              (std::vector<BYTE>{0x00, 0x0B, 0x6B, 0x11, 0x22, 0x33}));
    // Records are linked in registration order through the caller's buffer, and the last one ends
    // the chain with null.
    ASSERT_EQ(first->Next, &records[1]);
    EXPECT_STREQ(first->Next->AdapterName, "Card\xE9"); // 8-bit text, code page 1252
    EXPECT_STREQ(first->Next->IpAddressList.IpAddress.String, "10.0.0.9");
    EXPECT_EQ(first->Next->Next, nullptr);
}

TEST_F(IpHelperTest, RegisteringAgainReplacesAndUnregisteringRemoves)
{
    Register(u"WRX50401", "192.168.1.7", {});
    // The name is the key: the second registration replaces the address instead of adding a
    // record, so one record with .8 remains.
    Register(u"WRX50401", "192.168.1.8", {});
    auto records = List();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_STREQ(records[0].IpAddressList.IpAddress.String, "192.168.1.8");
    win::UnregisterCardInterface(u"WRX50401");
    ULONG size = 0;
    EXPECT_EQ(GetAdaptersInfo(nullptr, &size), ERROR_NO_DATA);
}

TEST_F(IpHelperTest, OverlongNameIsCutAndStaysTerminated)
{
    Register(CString(u'N', 400), "192.168.1.7", {});
    auto records = List();
    ASSERT_EQ(records.size(), 1u);
    // 400 characters do not fit, so the expected text is the array size less one, which leaves the
    // last place for the terminator.
    EXPECT_EQ(std::string(records[0].AdapterName), std::string(sizeof records[0].AdapterName - 1, 'N'));
}

TEST_F(IpHelperTest, HostInterfacesCarryDottedAddresses)
{
    win::SetHostInterfacesListed(true);
    Register(u"WRX50401", "192.168.1.7", {});
    auto records = List();
    ASSERT_GE(records.size(), 1u);
    EXPECT_STREQ(records[0].AdapterName, "WRX50401");
    for (std::size_t i = 1; i < records.size(); ++i) {
        SCOPED_TRACE(records[i].AdapterName);
        in_addr parsed{};
        EXPECT_NE(records[i].AdapterName[0], '\0');
        EXPECT_EQ(inet_pton(AF_INET, records[i].IpAddressList.IpAddress.String, &parsed), 1);
        EXPECT_NE(std::string(records[i].IpAddressList.IpAddress.String), "127.0.0.1");
        // The index is the kernel's own for the interface.
        EXPECT_EQ(records[i].Index, if_nametoindex(records[i].AdapterName));
    }
}

// A card that is one of the host's own interfaces (the kernel's) is registered with 0.0.0.0; the host's
// listing of that interface carries its real address, so the card is listed once, with that address.
TEST_F(IpHelperTest, ACardTheHostListsItselfHasTheHostsAddress)
{
    win::SetHostInterfacesListed(true);
    // Taken before the card is registered, as the baseline for the count and the address.
    const auto host = List();
    if (host.empty())
        GTEST_SKIP() << "this machine has no interface with an IPv4 address";
    const std::string name = host[0].AdapterName;
    const std::string address = host[0].IpAddressList.IpAddress.String;
    Register(CString::FromUtf8(name), "0.0.0.0", {0x00, 0x21, 0x6A, 0x11, 0x22, 0x33});
    const auto records = List();
    // The card shares its name with a host interface, so the two must merge: the count stays as it
    // was.
    ASSERT_EQ(records.size(), host.size());
    int named = 0;
    for (const IP_ADAPTER_INFO& record : records) {
        if (record.AdapterName != name)
            continue;
        ++named;
        EXPECT_EQ(record.IpAddressList.IpAddress.String, address);
    }
    // Together with the address check in the loop, this shows that the one record left under the
    // name has the host's address and not 0.0.0.0.
    EXPECT_EQ(named, 1);
}

// The host's interfaces come from the kernel's routing socket; they must be what getifaddrs reports.
TEST_F(IpHelperTest, HostInterfacesAreTheOnesGetifaddrsLists)
{
    win::SetHostInterfacesListed(true);
    const std::vector<HostRecord> expected = HostRecordsFromGetifaddrs();
    if (expected.empty()) {
        ULONG size = 0;
        EXPECT_EQ(GetAdaptersInfo(nullptr, &size), ERROR_NO_DATA);
        GTEST_SKIP() << "this machine has no interface with an IPv4 address";
    }
    for (const IP_ADAPTER_INFO& record : List()) {
        EXPECT_EQ(record.Type, MIB_IF_TYPE_ETHERNET);
        EXPECT_STREQ(record.Description, record.AdapterName);
    }
    EXPECT_EQ(ListedHostRecords(), expected);
}

TEST_F(IpHelperTest, HostInterfacesOfAnOddNetworkAreTheOnesGetifaddrsLists)
{
    // This process lists first: the child, in a network of its own, must not ask through this process's
    // socket, which sees the host's network.
    win::SetHostInterfacesListed(true);
    ASSERT_TRUE(ListedHostRecords());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(CompareInANetworkOfItsOwn());
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kCannotSetUp)
        GTEST_SKIP() << "no network namespace of its own here (it needs CAP_SYS_ADMIN, iproute2, veth and tun)";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the listing and getifaddrs differ, as printed above";
}

} // namespace
