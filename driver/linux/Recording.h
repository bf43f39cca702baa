// Recordings of a run's netlink traffic, for bug reports and for tests. A recording is a text file of
// JSON lines, one object per line, in the order things happened:
//   {"dir":"request","time_ms":T,"protocol":P,"hex":"…"}   a request sent (P: 16 generic, 0 route)
//   {"dir":"reply","time_ms":T,"hex":"…"}                   one message that answered it
//   {"dir":"done","time_ms":T,"error":E}                    the answer's end: 0 or the negative errno
// T counts milliseconds from the start of the recording; the hex is the whole message, netlink header
// first. driver/linux/README.md describes it with an example.
#pragma once

#include "driver/linux/NetlinkPort.h"

#include <cstdint>
#include <istream>
#include <ostream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace driver::kernel {

// Passes every exchange on to `inner` and writes it to the file.
class RecordingPort final : public NetlinkPort {
public:
    // now: milliseconds of some monotonic clock.
    RecordingPort(std::shared_ptr<NetlinkPort> inner, std::shared_ptr<std::ostream> out, std::function<std::uint64_t()> now);
    NetlinkReply Exchange(int protocol, const NetlinkMessage& request) override;

private:
    std::shared_ptr<NetlinkPort> inner_;
    std::shared_ptr<std::ostream> out_;
    std::function<std::uint64_t()> now_;
    std::uint64_t start_;
    std::mutex mutex_;
};

struct RecordedExchange {
    std::size_t line = 0;   // of the request, counting from 1
    int protocol = 0;
    NetlinkMessage request;
    std::vector<NetlinkMessage> replies;
    int error = 0;
};

// Answers from a recording: a request gets the answer of the next recorded request with the same
// command and attributes (sequence numbers, port ids and the family's number aside). The recording
// starts over when its end is reached, so that a program that keeps polling keeps running. A request
// the recording does not hold gets -ENOMSG, and `notice` hears which, naming the file and line.
class ReplayPort final : public NetlinkPort {
public:
    struct Loaded {
        std::shared_ptr<ReplayPort> port;   // null when the file could not be used
        std::string error;                  // "FILE:LINE: what is wrong"
    };
    static Loaded Load(const std::string& path, std::function<void(const std::string&)> notice = {});
    static Loaded Parse(const std::string& name, std::istream& in, std::function<void(const std::string&)> notice = {});

    NetlinkReply Exchange(int protocol, const NetlinkMessage& request) override;

private:
    ReplayPort(std::string name, std::vector<RecordedExchange> exchanges, std::function<void(const std::string&)> notice);

    const std::string name_;
    const std::vector<RecordedExchange> exchanges_;
    std::function<void(const std::string&)> notice_;
    std::mutex mutex_;
    std::size_t next_ = 0;
};

// Whether two requests ask the same: protocol, command and attributes.
bool SameRequest(int protocol, const NetlinkMessage& a, const NetlinkMessage& b);

} // namespace driver::kernel
