// A WEP key block sent through wlan-driverd leaves no copy in the daemon's memory once the call is done.
// The key goes to the wired adapter, which refuses it, so no miniport keeps it legitimately either.
#include "tests/support/DaemonProcess.h"
#include "tests/support/RawClient.h"

#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

using testing_support::RawClient;

// Larger writable mappings are a sanitizer's shadow memory, not the daemon's own data.
constexpr std::size_t kLargestMapping = std::size_t{1} << 30;
constexpr std::size_t kChunk = std::size_t{1} << 20;

// Occurrences of `needle` in the writable memory of process `pid`; nothing when it cannot be read.
std::optional<std::size_t> CountInMemory(pid_t pid, const std::vector<std::uint8_t>& needle)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    const int mem = ::open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
    if (!maps || mem < 0)
        return std::nullopt;
    std::size_t found = 0;
    std::string line;
    std::vector<std::uint8_t> bytes;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string range, perms;
        fields >> range >> perms;
        if (perms.size() < 2 || perms[0] != 'r' || perms[1] != 'w')
            continue;
        const auto dash = range.find('-');
        const std::size_t from = std::stoull(range.substr(0, dash), nullptr, 16);
        const std::size_t to = std::stoull(range.substr(dash + 1), nullptr, 16);
        if (to - from > kLargestMapping)
            continue;
        // Chunks overlap by the needle's length less one, so a copy across a boundary is still found.
        for (std::size_t at = from; at < to; at += kChunk) {
            bytes.resize(std::min(kChunk + needle.size() - 1, to - at));
            const ssize_t got = ::pread(mem, bytes.data(), bytes.size(), static_cast<off_t>(at));
            if (got <= 0)
                break;
            const auto end = bytes.begin() + got;
            for (auto hit = bytes.begin(); (hit = std::search(hit, end, needle.begin(), needle.end())) != end; ++hit) {
                if (static_cast<std::size_t>(hit - bytes.begin()) < kChunk)
                    ++found;
            }
        }
    }
    ::close(mem);
    return found;
}

TEST(DaemonSecretTest, AKeyBlockLeavesNoCopyInTheDaemon)
{
    testing_support::DaemonProcess daemon;
    ASSERT_TRUE(daemon.Start()) << daemon.Log();
    RawClient client(daemon.SocketPath());
    const auto adapter = client.Open(u"ETHER1");
    ASSERT_TRUE(adapter && adapter->result == 0);
    std::vector<std::uint8_t> key = {0x5A, 0xC3, 0x96, 0x0F, 0xE1, 0x78, 0x2D, 0xB4, 0x4B,
                                     0x87, 0xD2, 0x1E, 0x69, 0xF0, 0xA5, 0x3C, 0x01};

    const auto set = client.Request(adapter->value, ndis::NDIS_REQUEST_SET, ndis::OID_PRIV_KEY_BLOCK, key);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->ndisStatus, ndis::NDIS_STATUS_NOT_SUPPORTED);
    // A later, shorter call: the key's bytes in the daemon are not simply written over by it.
    pcandis4::Call version;
    version.op = pcandis4::Op::GetApiVersion;
    ASSERT_TRUE(client.Ask(version));

    // The 16 key bytes alone: the test's own copy lives in this process, not in the daemon's.
    key.pop_back();
    const auto copies = CountInMemory(client.PeerPid(), key);
    ASSERT_TRUE(copies) << "the daemon's memory could not be read";
    EXPECT_EQ(*copies, 0u);
}

} // namespace
