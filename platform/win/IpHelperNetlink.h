// The host's IPv4 interfaces as the kernel's routing socket lists them: one dump of the IPv4 addresses,
// and one request for each interface they lie on, rather than dumps of every link and of the addresses of
// every family. Each listing asks the kernel afresh, on a socket kept from one listing to the next.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace win::route {

// An IPv4 address on the interface with the kernel's index, under its label (the interface's name, or an
// alias such as "eth0:1"); without a label it goes by the interface's name.
struct Address {
    std::uint32_t index = 0;
    std::optional<std::string> label;
    std::array<std::uint8_t, 4> local{}; // zero when the kernel's value is not four bytes
    std::uint8_t prefixLength = 0;
};

struct Link {
    std::uint32_t index = 0;
    std::uint32_t flags = 0; // IFF_*
    std::string name;
    std::optional<std::vector<std::uint8_t>> hardwareAddress; // absent for an interface without one
};

// What the datagrams of one answer held, gathered over several reads.
struct Reply {
    std::vector<Address> addresses; // AF_INET only, in the kernel's order
    std::vector<Link> links;
    std::vector<std::uint32_t> answered; // the sequence numbers answered, by a link or by an error
    bool done = false;                   // the end of a dump
    bool refused = false;                // a request was answered with an error
    bool failed = false;                 // a dump ended in an error, or the bytes were not the kernel's messages
    bool interrupted = false;            // the addresses changed while they were dumped
};

// Reads one datagram from the kernel, keeping the messages whose sequence number lies in
// [firstSequence, firstSequence + count). Every length is checked against the bytes there are.
void ReadReply(std::span<const std::uint8_t> datagram, std::uint32_t firstSequence, std::uint32_t count, Reply& reply);

// A request to dump the IPv4 addresses.
std::vector<std::uint8_t> AddressDumpRequest(std::uint32_t sequence);
// Appends a request for the link with this index, without its counters.
void AppendLinkRequest(std::vector<std::uint8_t>& batch, std::uint32_t sequence, std::uint32_t index);

// The IPv4 addresses and the links they lie on, asked of the kernel now, the loopback interface's left
// out; nullopt when the kernel could not be asked or did not answer. A link whose interface went away in
// between is left out.
struct Listing {
    std::vector<Address> addresses;
    std::vector<Link> links;
};
std::optional<Listing> ListAddresses();
// The links with these indices, asked now; an index whose interface has gone is left out.
std::optional<std::vector<Link>> ListLinks(const std::vector<std::uint32_t>& indices);

} // namespace win::route
