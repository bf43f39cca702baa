// The calls a client makes of the protocol driver and the replies it gets, as plain values. The same
// values cross the in-process seam (DriverEndpoint) and, encoded as frames (Frames.h), the daemon's socket.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pcandis4 {

// Every kind of call, from an "unspecified" 0 to a max sentinel.
enum class Op : std::uint32_t {
    Unspecified = 0,
    GetApiVersion,     // reply: value = the driver's API version
    EnumBindings,      // reply: data = the binding names, zero-terminated UTF-16LE, ended by an empty name
    OpenAdapter,       // name; reply: value = the adapter id (never 0), or result = ERROR_FILE_NOT_FOUND
    CloseAdapter,      // adapter
    Request,           // adapter, type, oid, bufferLength, data; reply: ndisStatus, bytesDone, bytesNeeded, data
    GetStorePath,      // reply: data = the path of the store the driver reads, UTF-8 (none: no store)
    GetCardInterfaces, // reply: data = the driver's card interfaces (Frames.h: EncodeCardInterfaces)
    Max,
};

// How a reply stands to its call. A request the miniport keeps gets Pending first and Completion later;
// everything else gets one Completed.
enum class Phase : std::uint32_t {
    Unspecified = 0,
    Completed,    // the call's one and only reply
    Pending,      // the miniport keeps the request; a Completion follows
    Completion,   // the late reply of a pending request
    DeviceChange, // unasked, id 0: a port device arrived or went in the driver's process; value = the
                  // event code (arrival or removal), data = the device's name, UTF-16LE without a null
    Max,
};

// The largest request buffer either transport carries. It keeps a whole request inside one frame.
constexpr std::uint32_t kMaxRequestBuffer = 60 * 1024;
// Binding names are short ("WRX50401"); a longer one is refused where it comes in.
constexpr std::uint32_t kMaxBindingName = 256;

// A card's network interface as the driver announces it: the binding it belongs to, its IPv4 address
// (dotted text) and its hardware address.
struct CardInterface {
    std::u16string bindingName;
    std::string ipv4;
    std::array<std::uint8_t, 6> mac{};
    std::uint8_t driver = 0; // win::CardDriver: 0 the card's own, 1 the kernel's
    bool operator==(const CardInterface&) const = default;
};
constexpr std::uint8_t kMaxCardDriver = 1;
// A driver hosts a handful of cards; a longer list is refused where it comes in.
constexpr std::uint32_t kMaxCardInterfaces = 16;
// Dotted IPv4 text at its longest ("255.255.255.255").
constexpr std::uint32_t kMaxIpv4Text = 15;
// A store path longer than a Linux path is refused where it comes in.
constexpr std::uint32_t kMaxStorePath = 4096;

struct Call {
    Op op = Op::Unspecified;
    std::uint32_t id = 0;           // chosen by the client; the reply carries it back
    std::uint32_t adapter = 0;      // CloseAdapter, Request
    std::uint32_t type = 0;         // Request: 0 query, 1 set
    std::uint32_t oid = 0;          // Request
    std::uint32_t bufferLength = 0; // Request: the caller's buffer size
    std::u16string name;            // OpenAdapter: the binding name
    std::vector<std::uint8_t> data; // Request: the buffer's contents, bufferLength bytes (none for a null buffer)
};

// A request whose buffer is data, all of it: a query's room to write into, or a set's value.
inline Call RequestCall(std::uint32_t adapter, std::uint32_t type, std::uint32_t oid, std::vector<std::uint8_t> data)
{
    Call call;
    call.op = Op::Request;
    call.adapter = adapter;
    call.type = type;
    call.oid = oid;
    call.bufferLength = static_cast<std::uint32_t>(data.size());
    call.data = std::move(data);
    return call;
}

// A query (type 0) with a zeroed buffer of length bytes.
inline Call QueryCall(std::uint32_t adapter, std::uint32_t oid, std::size_t length)
{
    return RequestCall(adapter, 0, oid, std::vector<std::uint8_t>(length, 0));
}

struct Reply {
    Phase phase = Phase::Completed;
    std::uint32_t id = 0;
    std::uint32_t result = 0;       // 0, or the error code of a call that was not carried
    std::uint32_t value = 0;        // GetApiVersion, OpenAdapter
    std::uint32_t ndisStatus = 0;   // Request
    std::uint32_t bytesDone = 0;    // Request: bytes written (query) or read (set)
    std::uint32_t bytesNeeded = 0;  // Request
    std::vector<std::uint8_t> data; // EnumBindings, Request (query: the bytes written)
};

} // namespace pcandis4
