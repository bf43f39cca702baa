// Recordings of a run's exchanges with the kernel, for bug reports and for tests. A recording is a text
// file of JSON lines, one object per line, in the order things happened:
//   {"dir":"request","time_ms":T,"protocol":P,"hex":"…"}   a netlink request sent (P: 16 generic, 0 route)
//   {"dir":"reply","time_ms":T,"hex":"…"}                   one message that answered it
//   {"dir":"done","time_ms":T,"error":E}                    the answer's end: 0 or the negative errno
//   {"dir":"rfkill-read","time_ms":T,"error":E,"events":["…",…]}   the events /dev/rfkill gave a reader
//   {"dir":"rfkill-write","time_ms":T,"hex":"…","error":E}          one event written to /dev/rfkill
//   {"dir":"rfkill-phy","time_ms":T,"wiphy":W,"answer":N}           the rfkill switch of phy W (or -errno)
//   {"dir":"ethtool-drvinfo","time_ms":T,"ifname":"…","error":E,"hex":"…"}   ETHTOOL_GDRVINFO's record
//   {"dir":"notification","time_ms":T,"protocol":P,"hex":"…"}      a netlink notification heard
// T counts milliseconds from the start of the recording; a netlink hex is the whole message, header
// first; the other hex is the bytes the device gave or took. driver/linux/README.md describes it, and
// Replay.h answers a run from such a file.
#pragma once

#include "driver/linux/NetlinkPort.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace driver::kernel {

// Passes every exchange on to `inner` and writes it to the file.
class RecordingPort final : public NetlinkPort {
public:
    // now: milliseconds of some monotonic clock.
    RecordingPort(std::shared_ptr<NetlinkPort> inner, std::shared_ptr<std::ostream> out,
                  std::function<std::uint64_t()> now);
    NetlinkReply Exchange(int protocol, const NetlinkMessage& request) override;
    DeviceReply ReadRfkill() override;
    int WriteRfkill(const DeviceRecord& event) override;
    int RfkillOfPhy(std::uint32_t wiphy) override;
    DeviceReply DriverInfo(const std::string& ifname) override;
    std::vector<std::pair<int, NetlinkMessage>> Notifications() override;
    void Listen() override;

private:
    std::shared_ptr<NetlinkPort> m_inner;
    std::shared_ptr<std::ostream> m_out;
    std::function<std::uint64_t()> m_now;
    std::uint64_t m_start;
    std::mutex m_mutex;
};

} // namespace driver::kernel
