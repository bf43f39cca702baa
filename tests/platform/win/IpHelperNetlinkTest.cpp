// The routing socket's answers as the IP helper reads them: addresses, links, the end of a dump, errors,
// and bytes that are not whole messages.
#include "platform/win/IpHelperNetlink.h"

#include <gtest/gtest.h>

#include <cstring>
#include <linux/if_addr.h>
#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <string>
#include <sys/socket.h>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Sequence number of the first request a test pretends to have sent. Read accepts answers numbered
// from here up to kSequence + count - 1, so kSequence + 1 is a foreign message with a count of 1
// and an expected one with a count of 2.
constexpr std::uint32_t kSequence = 7000;

// Appends the object's bytes as they lie in memory, which is the layout and host byte order
// netlink headers use. T has to be a plain struct or integer, since nothing is serialised field by
// field.
template <typename T>
void Put(Bytes& out, const T& value)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

void Pad(Bytes& out)
{
    // NLMSG_ALIGN rounds up to a multiple of 4 and resize fills the gap with zeros: 9 bytes become
    // 12. Attributes align to 4 as well, so one helper serves both them and messages.
    out.resize(NLMSG_ALIGN(out.size()));
}

void Attribute(Bytes& body, unsigned short type, const Bytes& payload)
{
    // The stated length covers the 4-byte attribute header and the payload but not the padding:
    // "eth0" with its null is 5 bytes, so the length is 9 while the attribute takes up 12. Pad
    // rounds the size of the whole body, so the attribute has to start on a multiple of 4 itself.
    rtattr header{static_cast<unsigned short>(RTA_LENGTH(payload.size())), type};
    Put(body, header);
    body.insert(body.end(), payload.begin(), payload.end());
    Pad(body);
}

Bytes Text(const std::string& text)
{
    Bytes bytes(text.begin(), text.end());
    // The kernel sends names with their terminating null counted in the payload. Tests that want a
    // name without one pass raw bytes instead of calling this.
    bytes.push_back(0);
    return bytes;
}

// One message: its header, then body; len overrides the length the header states.
Bytes Message(unsigned short type, const Bytes& body, std::uint32_t sequence = kSequence, unsigned short flags = 0,
              std::optional<std::uint32_t> len = std::nullopt)
{
    nlmsghdr header{};
    // Taken before Pad runs, so trailing padding is not counted. An override changes only this
    // field and not the bytes that follow, which is how a test makes a message whose header
    // disagrees with its size.
    header.nlmsg_len = len.value_or(static_cast<std::uint32_t>(NLMSG_HDRLEN + body.size()));
    header.nlmsg_type = type;
    header.nlmsg_flags = flags;
    header.nlmsg_seq = sequence;
    Bytes out;
    Put(out, header);
    out.insert(out.end(), body.begin(), body.end());
    Pad(out);
    return out;
}

// The attributes are written in the order given, so a test decides which one the reader meets
// first.
Bytes AddressBody(std::uint32_t index, std::uint8_t prefix, const std::vector<std::pair<unsigned short, Bytes>>& attrs,
                  unsigned char family = AF_INET)
{
    ifaddrmsg header{};
    header.ifa_family = family;
    header.ifa_prefixlen = prefix;
    header.ifa_index = index;
    Bytes body;
    Put(body, header);
    Pad(body);
    for (const auto& [type, payload] : attrs)
        Attribute(body, type, payload);
    return body;
}

// No padding is needed after the header: ifinfomsg is 16 bytes, so the first attribute already
// starts aligned.
Bytes LinkBody(int index, unsigned flags, const std::vector<std::pair<unsigned short, Bytes>>& attrs)
{
    ifinfomsg header{};
    header.ifi_index = index;
    header.ifi_flags = flags;
    Bytes body;
    Put(body, header);
    for (const auto& [type, payload] : attrs)
        Attribute(body, type, payload);
    return body;
}

// The error is a negative errno value, as the kernel sends it. The header of the request that was
// refused follows it inside nlmsgerr.
Bytes ErrorBody(int error, unsigned short requestFlags = 0)
{
    nlmsgerr body{};
    body.error = error;
    body.msg.nlmsg_flags = requestFlags;
    Bytes out;
    Put(out, body);
    return out;
}

// The end of a dump carries an int: zero when the dump completed, a negative errno value when it
// did not.
Bytes DoneBody(int result = 0)
{
    Bytes out;
    Put(out, result);
    return out;
}

// Makes one datagram of several messages. Message has padded each part already, so every header
// after the first starts where an aligned walk looks for it.
Bytes Join(const std::vector<Bytes>& parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Starts from an empty Reply each time, so what a test sees comes from this one datagram. The
// count is how many consecutive sequence numbers, from kSequence on, belong to the caller.
win::route::Reply Read(const Bytes& datagram, std::uint32_t count = 1)
{
    win::route::Reply reply;
    win::route::ReadReply(datagram, kSequence, count, reply);
    return reply;
}

// Address bytes in network order, as the attributes carry them.
const Bytes kLocal{192, 168, 1, 7};
const Bytes kPeer{192, 168, 1, 1};

TEST(IpHelperNetlinkTest, AnAddressDumpGivesTheLocalAddressLabelAndPrefixInOrder)
{
    const auto reply = Read(Join({
        Message(RTM_NEWADDR, AddressBody(3, 24, {{IFA_ADDRESS, kLocal}, {IFA_LABEL, Text("eth0")}}), kSequence,
                NLM_F_MULTI),
        Message(RTM_NEWADDR, AddressBody(4, 32, {{IFA_ADDRESS, kPeer}, {IFA_LOCAL, kLocal}}), kSequence, NLM_F_MULTI),
        Message(RTM_NEWADDR, AddressBody(5, 64, {{IFA_ADDRESS, Bytes(16, 0xFE)}}, AF_INET6)),
        Message(NLMSG_DONE, DoneBody()),
    }));
    EXPECT_TRUE(reply.done);
    EXPECT_FALSE(reply.failed);
    EXPECT_FALSE(reply.interrupted);
    // Three address records went in. The AF_INET6 one is passed over without marking the reply as
    // failed.
    ASSERT_EQ(reply.addresses.size(), 2u);
    EXPECT_EQ(reply.addresses[0].index, 3u);
    EXPECT_EQ(reply.addresses[0].label, "eth0");
    EXPECT_EQ(reply.addresses[0].prefixLength, 24);
    EXPECT_EQ(Bytes(reply.addresses[0].local.begin(), reply.addresses[0].local.end()), kLocal);
    // On a point-to-point link IFA_ADDRESS is the peer; the local address is IFA_LOCAL.
    EXPECT_EQ(reply.addresses[1].label, std::nullopt);
    EXPECT_EQ(Bytes(reply.addresses[1].local.begin(), reply.addresses[1].local.end()), kLocal);
}

TEST(IpHelperNetlinkTest, OddAddressRecordsAreTakenAsTheCLibraryTakesThem)
{
    struct Case {
        const char* what;
        Bytes body;
        bool listed;
        Bytes local;
        std::optional<std::string> label;
        std::uint8_t prefix;
    };
    const Case cases[] = {
        {"no address at all", AddressBody(2, 24, {{IFA_LABEL, Text("eth0")}}), false, {}, std::nullopt, 0},
        {"an address of three bytes",
         AddressBody(2, 24, {{IFA_ADDRESS, {10, 0, 0}}}),
         true,
         {0, 0, 0, 0},
         std::nullopt,
         24},
        {"a prefix longer than 32", AddressBody(2, 40, {{IFA_ADDRESS, kLocal}}), true, kLocal, std::nullopt, 32},
        {"a label longer than a name",
         AddressBody(2, 8, {{IFA_ADDRESS, kLocal}, {IFA_LABEL, Text(std::string(16, 'x'))}}), true, kLocal,
         std::nullopt, 8},
        {"a label without its null", AddressBody(2, 8, {{IFA_ADDRESS, kLocal}, {IFA_LABEL, {'w', 'l'}}}), true, kLocal,
         "wl", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto reply = Read(Message(RTM_NEWADDR, c.body));
        EXPECT_FALSE(reply.failed);
        ASSERT_EQ(reply.addresses.size(), c.listed ? 1u : 0u);
        if (!c.listed)
            continue;
        EXPECT_EQ(Bytes(reply.addresses[0].local.begin(), reply.addresses[0].local.end()), c.local);
        EXPECT_EQ(reply.addresses[0].label, c.label);
        EXPECT_EQ(reply.addresses[0].prefixLength, c.prefix);
    }
}

TEST(IpHelperNetlinkTest, ALinkGivesItsNameFlagsAndHardwareAddress)
{
    const Bytes mac{0x00, 0x0B, 0x6B, 0x11, 0x22, 0x33};
    const auto reply =
        Read(Join({
                 Message(RTM_NEWLINK,
                         LinkBody(3, IFF_UP | IFF_BROADCAST, {{IFLA_IFNAME, Text("wlan0")}, {IFLA_ADDRESS, mac}})),
                 Message(RTM_NEWLINK, LinkBody(4, IFF_POINTOPOINT, {{IFLA_IFNAME, Text("tun0")}}), kSequence + 1),
             }),
             2);
    // Each link request is answered by a single message with no NLMSG_DONE after it, so completion
    // shows in the answered list and not in done.
    ASSERT_EQ(reply.links.size(), 2u);
    EXPECT_EQ(reply.links[0].index, 3u);
    EXPECT_EQ(reply.links[0].flags, static_cast<std::uint32_t>(IFF_UP | IFF_BROADCAST));
    EXPECT_EQ(reply.links[0].name, "wlan0");
    EXPECT_EQ(reply.links[0].hardwareAddress, mac);
    EXPECT_EQ(reply.links[1].name, "tun0");
    EXPECT_EQ(reply.links[1].hardwareAddress, std::nullopt);
    EXPECT_EQ(reply.answered, (std::vector<std::uint32_t>{kSequence, kSequence + 1}));
}

TEST(IpHelperNetlinkTest, AnErrorAnswersItsRequest)
{
    // With a count of 2 the error belongs to the second request. It counts as that request's
    // answer and sets refused, while failed is kept for replies that can't be used; the first
    // request stays unanswered.
    const auto reply = Read(Message(NLMSG_ERROR, ErrorBody(-ENODEV), kSequence + 1), 2);
    EXPECT_TRUE(reply.refused);
    EXPECT_FALSE(reply.failed);
    EXPECT_EQ(reply.answered, std::vector<std::uint32_t>{kSequence + 1});
}

TEST(IpHelperNetlinkTest, MessagesOfOtherRequestsAreLeftAside)
{
    // With a count of 1 only 7000 is wanted, and these carry 6999, 7001 and 7005. Any of them
    // taken by mistake would show up as an address, as done or as refused.
    const auto reply = Read(Join({
        Message(RTM_NEWADDR, AddressBody(2, 24, {{IFA_ADDRESS, kLocal}}), kSequence - 1),
        Message(NLMSG_DONE, DoneBody(), kSequence + 1),
        Message(NLMSG_ERROR, ErrorBody(-EPERM), kSequence + 5),
    }));
    EXPECT_TRUE(reply.addresses.empty());
    EXPECT_FALSE(reply.done);
    EXPECT_FALSE(reply.refused);
    EXPECT_TRUE(reply.answered.empty());
}

TEST(IpHelperNetlinkTest, BrokenOrFailedAnswersAreFailures)
{
    const Bytes address = Message(RTM_NEWADDR, AddressBody(2, 24, {{IFA_ADDRESS, kLocal}}));
    struct Case {
        const char* what;
        Bytes datagram;
    };
    // The sizes fall below what each structure needs: 10 and 8 bytes against a 16-byte message
    // header, 4 against the 8 of ifaddrmsg, 8 against the 16 of ifinfomsg, 6 against the 20 of
    // nlmsgerr. The last case is well formed, and fails because of the error it reports.
    const Case cases[] = {
        {"a header cut short", Bytes(address.begin(), address.begin() + 10)},
        {"a length past the datagram", Message(RTM_NEWADDR, AddressBody(2, 24, {}), kSequence, 0, 400)},
        {"a length shorter than a header", Message(RTM_NEWADDR, {}, kSequence, 0, 8)},
        {"an address record without its header", Message(RTM_NEWADDR, Bytes(4, 0))},
        {"a link record without its header", Message(RTM_NEWLINK, Bytes(8, 0))},
        {"a link without an index", Message(RTM_NEWLINK, LinkBody(0, 0, {{IFLA_IFNAME, Text("x")}}))},
        {"an error cut short", Message(NLMSG_ERROR, Bytes(6, 0))},
        {"a dump that ended in an error", Message(NLMSG_DONE, DoneBody(-EINTR))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(Read(c.datagram).failed);
    }
}

TEST(IpHelperNetlinkTest, AnAttributeRunningPastItsRecordEndsTheRecord)
{
    Bytes body = AddressBody(2, 24, {{IFA_LABEL, Text("eth0")}, {IFA_ADDRESS, kLocal}});
    // The second attribute claims more bytes than the record has.
    rtattr overlong{200, IFA_ADDRESS};
    // The second attribute starts at 8 + 12 = 20: the address header, then the label's 4 + 5 bytes
    // rounded up to 12. Only 8 bytes of the 28-byte body remain there, against the 200 claimed.
    // Message runs afterwards, so the outer length is still right and only the attribute is wrong.
    std::memcpy(body.data() + NLMSG_ALIGN(sizeof(ifaddrmsg)) + RTA_SPACE(5), &overlong, sizeof overlong);
    const auto reply = Read(Message(RTM_NEWADDR, body));
    EXPECT_FALSE(reply.failed);
    EXPECT_TRUE(reply.addresses.empty()); // the label was read, the address never was
}

TEST(IpHelperNetlinkTest, AChangedDumpIsMarked)
{
    // The kernel sets NLM_F_DUMP_INTR when the data changed while it was being dumped. The dump
    // still counts as done, so a caller has to look at interrupted as well.
    const auto reply = Read(Message(NLMSG_DONE, DoneBody(), kSequence, NLM_F_MULTI | NLM_F_DUMP_INTR));
    EXPECT_TRUE(reply.done);
    EXPECT_TRUE(reply.interrupted);
}

TEST(IpHelperNetlinkTest, RequestsAreLaidOutAsTheKernelReadsThem)
{
    const Bytes dump = win::route::AddressDumpRequest(kSequence);
    nlmsghdr header{};
    ASSERT_EQ(dump.size(), NLMSG_LENGTH(sizeof(ifaddrmsg)));
    std::memcpy(&header, dump.data(), sizeof header);
    EXPECT_EQ(header.nlmsg_len, dump.size());
    EXPECT_EQ(header.nlmsg_type, RTM_GETADDR);
    EXPECT_EQ(header.nlmsg_flags, NLM_F_REQUEST | NLM_F_DUMP);
    EXPECT_EQ(header.nlmsg_seq, kSequence);
    // The family is the first byte of ifaddrmsg, directly after the message header.
    EXPECT_EQ(dump[NLMSG_HDRLEN], AF_INET);

    Bytes batch;
    win::route::AppendLinkRequest(batch, kSequence, 3);
    win::route::AppendLinkRequest(batch, kSequence + 1, 9);
    // Both requests have the same layout, so half the batch is one request and the second starts
    // at that offset.
    ASSERT_EQ(batch.size() % 2, 0u);
    const std::size_t one = batch.size() / 2;
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        std::memcpy(&header, batch.data() + i * one, sizeof header);
        EXPECT_EQ(header.nlmsg_len, one);
        EXPECT_EQ(header.nlmsg_type, RTM_GETLINK);
        // Without NLM_F_DUMP the kernel answers for the one link whose index is given.
        EXPECT_EQ(header.nlmsg_flags, NLM_F_REQUEST);
        EXPECT_EQ(header.nlmsg_seq, kSequence + i);
        ifinfomsg link{};
        std::memcpy(&link, batch.data() + i * one + NLMSG_HDRLEN, sizeof link);
        EXPECT_EQ(link.ifi_index, i == 0 ? 3 : 9);
        rtattr mask{};
        std::uint32_t value = 0;
        // Copied out with memcpy because a byte vector holds no rtattr to point at. The attribute
        // header lies at 16 + 16 = 32 within the request and its value at 36.
        std::memcpy(&mask, batch.data() + i * one + NLMSG_HDRLEN + NLMSG_ALIGN(sizeof link), sizeof mask);
        std::memcpy(&value, batch.data() + i * one + NLMSG_HDRLEN + NLMSG_ALIGN(sizeof link) + sizeof mask,
                    sizeof value);
        EXPECT_EQ(mask.rta_type, IFLA_EXT_MASK);
        // This filter asks the kernel to leave the link's statistics out of its answer.
        EXPECT_EQ(value, static_cast<std::uint32_t>(RTEXT_FILTER_SKIP_STATS));
    }
}

} // namespace
