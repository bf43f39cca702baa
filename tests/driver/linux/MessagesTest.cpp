/*
 * Holds the project's netlink request builders and its nested attribute reader to what libnl does
 * with the same input. A request case carries two recipes for one message, one through
 * driver::kernel and one through libnl calls, and a single parameterized test wants their bytes
 * equal. A separate test writes several requests into one buffer to show that nothing of an
 * earlier one stays behind. The nested cases are small attribute streams, some with false lengths,
 * searched by NestedAttributes and by nla_find side by side.
 */
#include "driver/linux/Messages.h"

#include "driver/linux/Attributes.h"

#include <gtest/gtest.h>

#include <linux/genetlink.h>
#include <linux/nl80211.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netlink/genl/genl.h>
#include <netlink/msg.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

using driver::kernel::NetlinkMessage;
using driver::kernel::RequestAttribute;

// The bytes libnl makes of a message, as iw and the kernel's own tools send theirs.
NetlinkMessage Libnl(const std::function<void(nl_msg*)>& build)
{
    const std::unique_ptr<nl_msg, void (*)(nl_msg*)> message(nlmsg_alloc(), nlmsg_free);
    build(message.get());
    return driver::kernel::BytesOf(message.get());
}

// Six bytes are no multiple of four: with its 4-byte header the attribute has length 10 but takes
// 12 bytes in the message.
const std::array<std::uint8_t, 6> kPeer{0x00, 0x11, 0x22, 0x33, 0x44, 0x55};

// Both functions must describe the same command, flags and attributes in the same order, as the
// comparison is byte by byte. ours returns a finished message, while libnl fills an empty one.
// name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct RequestCase {
    const char* name;
    std::function<NetlinkMessage()> ours;
    std::function<void(nl_msg*)> libnl;
};

class RequestBytesTest : public testing::TestWithParam<RequestCase> {};

TEST_P(RequestBytesTest, AreLibnlsToTheByte)
{
    EXPECT_EQ(GetParam().ours(), Libnl(GetParam().libnl));
}

constexpr int kFamily = 0x1C;

NetlinkMessage OfInterface(std::uint8_t command, int flags, std::optional<RequestAttribute> more = {})
{
    // The number's bytes sit in a named local so that they live until GenericRequest has built the
    // message. The index always comes first and the optional attribute second, so the libnl side
    // has to append in that order too.
    const auto index = driver::kernel::U32Bytes(3);
    std::vector<RequestAttribute> attributes{{NL80211_ATTR_IFINDEX, index}};
    if (more)
        attributes.push_back(*more);
    return driver::kernel::GenericRequest(kFamily, command, flags, attributes);
}

void LibnlOfInterface(nl_msg* message, std::uint8_t command, int flags)
{
    // NL_AUTO_PORT and NL_AUTO_SEQ are 0, and libnl puts real numbers in their place only when a
    // message is completed for sending, so both header fields stay 0 here. The 0 after kFamily is
    // the length of a user header, the last one the version.
    genlmsg_put(message, NL_AUTO_PORT, NL_AUTO_SEQ, kFamily, 0, flags, command, 0);
    nla_put_u32(message, NL80211_ATTR_IFINDEX, 3);
}

nl_msg* RouteLink(nl_msg* message, int type, const ifinfomsg& link)
{
    // No payload is reserved here, so the append puts the 16-byte ifinfomsg right behind the
    // 16-byte header, 32 bytes in all. The cast only satisfies nlmsg_append's signature; it reads
    // the struct.
    nlmsg_put(message, NL_AUTO_PORT, NL_AUTO_SEQ, type, 0, 0);
    nlmsg_append(message, const_cast<ifinfomsg*>(&link), sizeof link, NLMSG_ALIGNTO);
    return message;
}

INSTANTIATE_TEST_SUITE_P(
    Requests, RequestBytesTest,
    testing::Values(
        RequestCase{"DumpWithoutAttributes",
                    [] { return driver::kernel::GenericRequest(kFamily, NL80211_CMD_GET_INTERFACE, NLM_F_DUMP); },
                    [](nl_msg* m) {
                        genlmsg_put(m, NL_AUTO_PORT, NL_AUTO_SEQ, kFamily, 0, NLM_F_DUMP, NL80211_CMD_GET_INTERFACE, 0);
                    }},
        RequestCase{"OneNumber", [] { return OfInterface(NL80211_CMD_GET_SCAN, NLM_F_DUMP); },
                    [](nl_msg* m) { LibnlOfInterface(m, NL80211_CMD_GET_SCAN, NLM_F_DUMP); }},
        RequestCase{"AddressPaddedToFourBytes",
                    [] {
                        return OfInterface(NL80211_CMD_GET_STATION, 0, RequestAttribute{NL80211_ATTR_MAC, kPeer});
                    },
                    [](nl_msg* m) {
                        LibnlOfInterface(m, NL80211_CMD_GET_STATION, 0);
                        nla_put(m, NL80211_ATTR_MAC, static_cast<int>(kPeer.size()), kPeer.data());
                    }},
        RequestCase{
            "TwoNumbers",
            [] {
                const auto state = driver::kernel::U32Bytes(NL80211_PS_ENABLED);
                return OfInterface(NL80211_CMD_SET_POWER_SAVE, 0, RequestAttribute{NL80211_ATTR_PS_STATE, state});
            },
            [](nl_msg* m) {
                LibnlOfInterface(m, NL80211_CMD_SET_POWER_SAVE, 0);
                nla_put_u32(m, NL80211_ATTR_PS_STATE, NL80211_PS_ENABLED);
            }},
        RequestCase{"TextWithItsNull",
                    [] {
                        // The terminating null counts in the attribute's length: 4 + 7 + 1 = 12,
                        // which needs no padding. Without the null the length would read 11.
                        const RequestAttribute name[] = {
                            driver::kernel::TextAttribute(CTRL_ATTR_FAMILY_NAME, "nl80211")};
                        return driver::kernel::GenericRequest(GENL_ID_CTRL, CTRL_CMD_GETFAMILY, 0, name);
                    },
                    [](nl_msg* m) {
                        genlmsg_put(m, NL_AUTO_PORT, NL_AUTO_SEQ, GENL_ID_CTRL, 0, 0, CTRL_CMD_GETFAMILY, 0);
                        nla_put_string(m, CTRL_ATTR_FAMILY_NAME, "nl80211");
                    }},
        RequestCase{"TextPaddedToFourBytes",
                    [] {
                        const RequestAttribute name[] = {driver::kernel::TextAttribute(CTRL_ATTR_FAMILY_NAME, "scan")};
                        return driver::kernel::GenericRequest(GENL_ID_CTRL, CTRL_CMD_GETFAMILY, 0, name);
                    },
                    [](nl_msg* m) {
                        genlmsg_put(m, NL_AUTO_PORT, NL_AUTO_SEQ, GENL_ID_CTRL, 0, 0, CTRL_CMD_GETFAMILY, 0);
                        nla_put_string(m, CTRL_ATTR_FAMILY_NAME, "scan");
                    }},
        RequestCase{"PaddingBeforeTheNextAttribute",
                    [] {
                        // The name has length 4 + 5 = 9 and takes 12 bytes, so the version's
                        // header must start at offset 20 + 12 = 32 of the message, not at 29.
                        const auto version = driver::kernel::U32Bytes(1);
                        const RequestAttribute attributes[] = {driver::kernel::TextAttribute(CTRL_ATTR_FAMILY_NAME,
                                                                                             "scan"),
                                                               {CTRL_ATTR_VERSION, version}};
                        return driver::kernel::GenericRequest(GENL_ID_CTRL, CTRL_CMD_GETFAMILY, 0, attributes);
                    },
                    [](nl_msg* m) {
                        genlmsg_put(m, NL_AUTO_PORT, NL_AUTO_SEQ, GENL_ID_CTRL, 0, 0, CTRL_CMD_GETFAMILY, 0);
                        nla_put_string(m, CTRL_ATTR_FAMILY_NAME, "scan");
                        nla_put_u32(m, CTRL_ATTR_VERSION, 1);
                    }},
        RequestCase{"LinkDetails", [] { return driver::kernel::LinkRequest(3); },
                    [](nl_msg* m) {
                        ifinfomsg link{};
                        link.ifi_family = AF_UNSPEC;
                        link.ifi_index = 3;
                        RouteLink(m, RTM_GETLINK, link);
                    }},
        RequestCase{"LinkUp", [] { return driver::kernel::LinkUpRequest(3, true); },
                    [](nl_msg* m) {
                        ifinfomsg link{};
                        link.ifi_family = AF_UNSPEC;
                        link.ifi_index = 3;
                        link.ifi_flags = IFF_UP;
                        // ifi_change is the mask of the flags the request applies, so IFF_UP in
                        // both fields raises the link and leaves its other flags alone.
                        link.ifi_change = IFF_UP;
                        RouteLink(m, RTM_NEWLINK, link);
                    }}),
    [](const testing::TestParamInfo<RequestCase>& request) { return std::string(request.param.name); });

TEST(RequestBytesTest, ARequestWrittenOverAnotherIsItsOwnBytesAlone)
{
    const auto peer = RequestAttribute{NL80211_ATTR_MAC, kPeer};
    const RequestAttribute longer[] = {driver::kernel::TextAttribute(CTRL_ATTR_FAMILY_NAME, "a longer name"), peer};
    const RequestAttribute shorter[] = {peer};
    // The same buffer is used three times without being cleared, each time for a shorter message:
    // 52, then 32, then 20 bytes. Bytes or a length left from the one before would break the
    // equality.
    NetlinkMessage room;
    driver::kernel::GenericRequestInto(room, kFamily, NL80211_CMD_GET_STATION, NLM_F_DUMP, longer);
    EXPECT_EQ(room, driver::kernel::GenericRequest(kFamily, NL80211_CMD_GET_STATION, NLM_F_DUMP, longer));
    driver::kernel::GenericRequestInto(room, kFamily, NL80211_CMD_GET_INTERFACE, 0, shorter);
    EXPECT_EQ(room, driver::kernel::GenericRequest(kFamily, NL80211_CMD_GET_INTERFACE, 0, shorter));
    driver::kernel::GenericRequestInto(room, kFamily, NL80211_CMD_GET_SCAN, NLM_F_DUMP);
    EXPECT_EQ(room, driver::kernel::GenericRequest(kFamily, NL80211_CMD_GET_SCAN, NLM_F_DUMP));
}

// The attributes nested in one, as a stream from outside the process may carry them: each case is
// walked for every type in it, and what is found must be what libnl's nla_find finds.
struct NestedCase {
    const char* name;
    std::vector<std::uint8_t> inner; // the nested attributes' bytes, headers in the host's order
};

class NestedAttributesTest : public testing::TestWithParam<NestedCase> {};

// One attribute's header and bytes, padded to 4; `length` (when not 0) is written instead of the real one.
std::vector<std::uint8_t> Attribute(std::uint16_t type, std::vector<std::uint8_t> bytes, std::uint16_t length = 0)
{
    // The length covers header and bytes but not the padding: one byte gives length 5 in an 8-byte
    // result. A false length changes only this field, not how many bytes follow.
    const std::uint16_t real = static_cast<std::uint16_t>(NLA_HDRLEN + bytes.size());
    std::vector<std::uint8_t> out(4);
    const std::uint16_t written = length != 0 ? length : real;
    std::memcpy(out.data(), &written, 2);
    std::memcpy(out.data() + 2, &type, 2);
    out.insert(out.end(), bytes.begin(), bytes.end());
    out.resize(NLA_ALIGN(out.size()));
    return out;
}

std::vector<std::uint8_t> Joined(std::initializer_list<std::vector<std::uint8_t>> parts)
{
    std::vector<std::uint8_t> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

TEST_P(NestedAttributesTest, FindsWhatLibnlFinds)
{
    constexpr std::uint16_t kOuter = 7;
    // The type 1 attribute in front makes the reader step over something to reach kOuter. It is
    // also a decoy: a search for type 1 that strayed out of the nested bytes would find the nines.
    const std::vector<std::uint8_t> stream = Joined(
        {Attribute(1, {9, 9, 9, 9}), Attribute(kOuter | NLA_F_NESTED, GetParam().inner)});
    const driver::kernel::NestedAttributes nested(stream, kOuter);
    const auto* outer = nla_find(reinterpret_cast<const nlattr*>(stream.data()), static_cast<int>(stream.size()),
                                 kOuter);
    ASSERT_NE(outer, nullptr);
    // The range takes in the types the cases use, up to 8, and also 0 and 7, which none of them
    // nests.
    for (int type = 0; type <= 8; ++type) {
        const nlattr* theirs = nla_find(static_cast<const nlattr*>(nla_data(outer)), nla_len(outer), type);
        // Pointers are compared, so Find must point at the very header in stream that nla_find
        // gives, and both must give null for a type that is not there.
        EXPECT_EQ(nested.Find(type), theirs) << "type " << type;
    }
}

// A false length ends the walk but keeps what came before it. With length 40 and only 8 bytes
// left, type 2 is not found while type 1 is. Length 3 is less than the 4-byte header, so the whole
// type 3 attribute behind it stays unfound as well.
INSTANTIATE_TEST_SUITE_P(
    Streams, NestedAttributesTest,
    testing::Values(
        NestedCase{"Empty", {}},
        NestedCase{"Plain",
                   Joined({Attribute(1, {1, 2, 3, 4}), Attribute(2, {5}), Attribute(3, {6, 7, 8, 9, 10, 11})})},
        NestedCase{"FlagsAreNoPartOfTheType", Joined({Attribute(2 | NLA_F_NESTED, {1, 2, 3, 4}), Attribute(3, {})})},
        NestedCase{"FirstOfTwoOfAType", Joined({Attribute(4, {1}), Attribute(4, {2})})},
        NestedCase{"LengthPastTheEndStopsTheWalk", Joined({Attribute(1, {1}), Attribute(2, {2, 2, 2, 2}, 40)})},
        NestedCase{"LengthBelowAHeaderStopsTheWalk",
                   Joined({Attribute(1, {1}), Attribute(2, {2, 2, 2, 2}, 3), Attribute(3, {3})})},
        NestedCase{"HeaderAloneIsAnAttribute", Joined({Attribute(5, {}), Attribute(6, {6})})},
        NestedCase{"LastAttributeUnpadded",
                   [] {
                       auto inner = Joined({Attribute(1, {1, 1, 1, 1}), Attribute(8, {8})});
                       // Cuts the padding of the last attribute: 16 bytes become 13, and its
                       // length of 5 still fits the 5 bytes left, so type 8 must be found. The
                       // aligned step of 8 then passes the end and must stop the walk.
                       inner.resize(inner.size() - 3);
                       return inner;
                   }()},
        NestedCase{"BytesShorterThanAHeaderAtTheEnd",
                   [] {
                       auto inner = Attribute(1, {1, 1, 1, 1});
                       // Two bytes are left where a header needs four, so the walk has to end
                       // without reading them as an attribute.
                       inner.insert(inner.end(), {0x08, 0x00});
                       return inner;
                   }()}),
    [](const testing::TestParamInfo<NestedCase>& c) { return std::string(c.param.name); });

} // namespace
