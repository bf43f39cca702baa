// Answers from a recording (the file Recording.h describes): the port behind `--card replay:FILE`, with the
// recorded exchanges it reads from the file.
#pragma once

#include "driver/linux/NetlinkPort.h"

#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace driver::kernel {

struct RecordedExchange {
    std::size_t line = 0; // of the request, counting from 1
    int protocol = 0;
    NetlinkMessage request;
    std::vector<NetlinkMessage> replies;
    int error = 0;
};

// One exchange with a device other than netlink: what was asked (the event written, the phy's number,
// the interface's name; empty for a read) and what came back.
struct RecordedDeviceExchange {
    std::size_t line = 0;
    std::string key;
    int error = 0; // or, for rfkill-phy, the answer
    std::vector<DeviceRecord> records;
};

struct RecordedNotification {
    std::size_t line = 0;
    std::size_t after = 0; // the netlink exchanges recorded before it
    int protocol = 0;
    NetlinkMessage message;
};

// Answers from a recording: a request gets the answer of the next recorded request with the same
// command and attributes (sequence numbers, port ids and the family's number aside); a device exchange
// the next recorded one of its kind that asked the same. The recording starts over when its end is
// reached, so that a program that keeps polling keeps running. A notification is heard once, when the run
// has made as many netlink exchanges as the recording had before it; a scan's end, besides, after every
// scan request the recording answered with success, as a replayed scan takes no time. A request the recording does not
// hold gets -ENOMSG, and `notice` hears which, naming the file and line. A recording without any device
// exchange of a kind (one made before they were recorded) answers that kind as a host without the
// device would.
class ReplayPort final : public NetlinkPort {
public:
    struct Loaded {
        std::shared_ptr<ReplayPort> port; // null when the file could not be used
        std::string error;                // "FILE:LINE: what is wrong"
    };
    static Loaded Load(const std::string& path, std::function<void(const std::string&)> notice = {});
    static Loaded Parse(const std::string& name, std::istream& in, std::function<void(const std::string&)> notice = {});

    NetlinkReply Exchange(int protocol, const NetlinkMessage& request) override;
    DeviceReply ReadRfkill() override;
    int WriteRfkill(const DeviceRecord& event) override;
    int RfkillOfPhy(std::uint32_t wiphy) override;
    DeviceReply DriverInfo(const std::string& ifname) override;
    std::vector<std::pair<int, NetlinkMessage>> Notifications() override;

    // The recorded device exchanges of one kind, in the order of the recording, and where the replay stands.
    struct DeviceKind {
        std::vector<RecordedDeviceExchange> exchanges;
        std::size_t next = 0;
    };
    struct Contents {
        std::vector<RecordedExchange> exchanges;
        std::map<std::string, DeviceKind> devices; // by "dir"
        std::vector<RecordedNotification> notifications;
    };

private:
    ReplayPort(std::string name, Contents contents, std::function<void(const std::string&)> notice);
    // The next recorded exchange of `kind` that asked `key`; `absent` when the recording has none of the
    // kind, -ENOMSG (told the first time) when it has none that asked the same.
    DeviceReply Device(const std::string& kind, const std::string& key, int absent);

    const std::string m_name;
    Contents m_contents;
    std::function<void(const std::string&)> m_notice;
    // Where each request (by RequestKey) was recorded, in the order of the recording.
    std::unordered_map<std::string, std::vector<std::size_t>> m_index;
    // The requests and device exchanges the recording does not hold that have been told already.
    std::set<std::string> m_told;
    std::mutex m_mutex;
    std::string m_key; // the key of the request being answered
    std::size_t m_next = 0;
    std::size_t m_answered = 0; // netlink exchanges answered so far
    std::size_t m_heard = 0;    // notifications handed out so far
    // The recording's first notification of a scan's end, heard again after every replayed scan request.
    std::optional<RecordedNotification> m_scanEnd;
    std::vector<std::pair<int, NetlinkMessage>> m_scanEnds;
};

// What names a request for replay: its protocol, message type (not a generic family's number), whether it
// dumps, and everything after the netlink header. Empty for bytes too short to be a request.
std::string RequestKey(int protocol, const NetlinkMessage& request);
// The same, written over `key`, whose room serves the next request too.
void RequestKeyInto(int protocol, const NetlinkMessage& request, std::string& key);
// Whether two requests ask the same: protocol, command and attributes.
bool SameRequest(int protocol, const NetlinkMessage& a, const NetlinkMessage& b);

} // namespace driver::kernel
