#include "platform/pcandis4/Frames.h"
#include "platform/ndis/ByteOrder.h"
#include "platform/pcandis4/FrameReader.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace pcandis4;

Call SampleRequest()
{
    Call call = RequestCall(3, 1, 0xFFA0C002, {1, 2, 3});
    call.id = 7;
    return call;
}

std::span<const std::uint8_t> BodyOf(const std::vector<std::uint8_t>& frame)
{
    return std::span<const std::uint8_t>(frame).subspan(kFrameHeader);
}

TEST(FramesTest, CallsAndRepliesComeBackAsTheyWent)
{
    Call open;
    open.op = Op::OpenAdapter;
    open.id = 9;
    open.name = u"WRX50401";
    for (const Call& sent : {SampleRequest(), open}) {
        std::vector<std::uint8_t> frame;
        ASSERT_TRUE(EncodeCall(sent, frame));
        EXPECT_EQ(ndis::get_le32(frame, 0), frame.size() - kFrameHeader);
        const base::Result<Call> got = DecodeCall(BodyOf(frame));
        ASSERT_TRUE(got.ok()) << got.error().problem;
        EXPECT_EQ(got.value().op, sent.op);
        EXPECT_EQ(got.value().id, sent.id);
        EXPECT_EQ(got.value().adapter, sent.adapter);
        EXPECT_EQ(got.value().oid, sent.oid);
        EXPECT_EQ(got.value().name, sent.name);
        EXPECT_EQ(got.value().data, sent.data);
    }

    Reply sent;
    sent.phase = Phase::Completion;
    sent.id = 12;
    sent.ndisStatus = 0xC0010014;
    sent.bytesNeeded = 104;
    sent.data = {9, 8};
    std::vector<std::uint8_t> frame;
    ASSERT_TRUE(EncodeReply(sent, frame));
    const base::Result<Reply> got = DecodeReply(BodyOf(frame));
    ASSERT_TRUE(got.ok()) << got.error().problem;
    EXPECT_EQ(got.value().phase, Phase::Completion);
    EXPECT_EQ(got.value().id, 12u);
    EXPECT_EQ(got.value().ndisStatus, 0xC0010014u);
    EXPECT_EQ(got.value().bytesNeeded, 104u);
    EXPECT_EQ(got.value().data, sent.data);
}

TEST(FramesTest, AReplyTooLargeForAFrameIsNotEncoded)
{
    Reply huge;
    huge.data.assign(kMaxFrameBody, 0);
    std::vector<std::uint8_t> frame = {0xAA};
    EXPECT_FALSE(EncodeReply(huge, frame));
    EXPECT_EQ(frame, std::vector<std::uint8_t>{0xAA}) << "nothing is left half-written";
}

struct BadCall {
    const char* error;
    std::size_t offset; // where the sample request's body is patched
    std::uint32_t value;
    std::size_t cut = 0; // bytes cut off the end
};

TEST(FramesTest, EachMalformedCallIsRefusedWithItsOwnReason)
{
    const BadCall cases[] = {
        {"unknown call", 0, 0},
        {"unknown call", 0, static_cast<std::uint32_t>(Op::Max)},
        {"request buffer too large", 20, kMaxRequestBuffer + 1},
        {"binding name too long", 24, kMaxBindingName + 1},
        {"binding name past the end", 24, 40},
        {"data length does not match the body", 28, 4},
        {"request data does not match its buffer length", 20, 2},
        {"call shorter than its fixed fields", 0, 5, 20},
        {"data length does not match the body", 0, 5, 1},
    };
    for (const BadCall& c : cases) {
        SCOPED_TRACE(std::string(c.error) + " at " + std::to_string(c.offset));
        std::vector<std::uint8_t> frame;
        ASSERT_TRUE(EncodeCall(SampleRequest(), frame));
        std::vector<std::uint8_t> body(frame.begin() + kFrameHeader, frame.end());
        ndis::put_le32(body, c.offset, c.value);
        body.resize(body.size() - c.cut);
        const base::Result<Call> got = DecodeCall(body);
        EXPECT_FALSE(got.ok());
        EXPECT_EQ(got.error().problem, c.error);
    }
}

TEST(FramesTest, AReplyWithAnUnknownPhaseOrAShortBodyIsRefused)
{
    std::vector<std::uint8_t> frame;
    ASSERT_TRUE(EncodeReply(Reply{}, frame));
    std::vector<std::uint8_t> body(frame.begin() + kFrameHeader, frame.end());
    ndis::put_le32(body, 0, 9);
    EXPECT_EQ(DecodeReply(body).error().problem, "unknown reply phase");
    body.resize(8);
    EXPECT_EQ(DecodeReply(body).error().problem, "reply shorter than its fixed fields");
}

TEST(FramesTest, ADeviceChangeNoticeCarriesItsEventAndNameAndNothingElse)
{
    std::vector<std::uint8_t> frame;
    ASSERT_TRUE(EncodeReply(DeviceChangeReply(0x8004, u"WLN1:"), frame));
    const base::Result<Reply> got = DecodeReply(BodyOf(frame));
    ASSERT_TRUE(got.ok()) << got.error().problem;
    EXPECT_EQ(got.value().phase, Phase::DeviceChange);
    EXPECT_EQ(got.value().id, 0u);
    EXPECT_EQ(got.value().value, 0x8004u);
    EXPECT_EQ(DeviceChangeName(got.value()), u"WLN1:");
    // A name longer than a binding name is cut where it is sent.
    EXPECT_EQ(DeviceChangeReply(0x8000, std::u16string(kMaxBindingName + 9, u'x')).data.size(), kMaxBindingName * 2);

    struct Bad {
        std::uint32_t id;
        std::size_t nameBytes;
    };
    for (const Bad& bad : {Bad{5, 4}, Bad{0, 3}, Bad{0, kMaxBindingName * 2 + 2}}) {
        SCOPED_TRACE("id " + std::to_string(bad.id) + ", " + std::to_string(bad.nameBytes) + " name bytes");
        Reply notice = DeviceChangeReply(0x8004, u"");
        notice.id = bad.id;
        notice.data.assign(bad.nameBytes, 0x41);
        frame.clear();
        ASSERT_TRUE(EncodeReply(notice, frame));
        EXPECT_EQ(DecodeReply(BodyOf(frame)).error().problem, "malformed device change");
    }
}

TEST(FramesTest, ADaemonsCardListComesBackAsItWent)
{
    const std::vector<pcandis4::CardInterface> cards = {{u"WRX50401",
                                                         "192.168.1.23",
                                                         {0x02, 0x50, 0x40, 0x3A, 0x21, 0x5C}},
                                                        {u"wlan0", "", {}, 1}};
    const auto decoded = pcandis4::DecodeCardInterfaces(pcandis4::EncodeCardInterfaces(cards));
    ASSERT_TRUE(decoded.ok()) << decoded.error().problem;
    EXPECT_EQ(decoded.value(), cards);
}

struct BadCardList {
    const char* name;
    std::size_t offset; // where the good list is patched
    std::uint32_t value;
    std::size_t cut; // bytes taken off the end
    const char* reason;
};

TEST(FramesTest, EachMalformedCardListIsRefusedWithItsOwnReason)
{
    const std::vector<std::uint8_t> good = pcandis4::EncodeCardInterfaces({{u"WLAN1", "10.0.0.2", {1, 2, 3, 4, 5, 6}}});
    const std::size_t ipLength = 4 + 4 + 10;
    const BadCardList cases[] = {
        {"too many cards", 0, pcandis4::kMaxCardInterfaces + 1, 0, "too many card interfaces"},
        {"more cards than there are", 0, 2, 0, "card name length past the end"},
        {"a name too long", 4, pcandis4::kMaxBindingName + 1, 0, "card name too long"},
        {"a name past the end", 4, 200, 0, "card name past the end"},
        {"an address too long", ipLength, 16, 0, "card address too long"},
        {"an address past the end", ipLength, 8, 3, "card address past the end"},
        {"bytes after the list", 0, 0, 0, "bytes after the card list"},
        {"no count", 0, 1, good.size() - 2, "card list without its count"},
        {"no driver", 0, 1, 1, "card address past the end"},
        {"a driver of no kind", good.size() - 4, 0x02060504, 0, "card driver unknown"},
    };
    for (const BadCardList& bad : cases) {
        SCOPED_TRACE(bad.name);
        std::vector<std::uint8_t> bytes = good;
        ndis::put_le32(bytes, bad.offset, bad.value);
        bytes.resize(bytes.size() - bad.cut);
        const auto decoded = pcandis4::DecodeCardInterfaces(bytes);
        EXPECT_FALSE(decoded.ok());
        EXPECT_EQ(decoded.error().problem, bad.reason);
    }
    std::vector<std::uint8_t> letters = good;
    letters[ipLength + 4] = 'x';
    EXPECT_EQ(pcandis4::DecodeCardInterfaces(letters).error().problem, "card address not dotted digits");
}

TEST(FramesTest, AStorePathWithANullOrLongerThanAPathIsRefused)
{
    const std::string path = "/home/u/.local/state/sdwlan/registry.db";
    EXPECT_EQ(pcandis4::DecodeStorePath(std::vector<std::uint8_t>(path.begin(), path.end())).value(), path);
    EXPECT_FALSE(pcandis4::DecodeStorePath(std::vector<std::uint8_t>{'/', 0, 'x'}).ok());
    EXPECT_FALSE(pcandis4::DecodeStorePath(std::vector<std::uint8_t>(pcandis4::kMaxStorePath + 1, 'a')).ok());
}

TEST(FrameReaderTest, CutsAStreamIntoFramesWhateverPiecesItArrivesIn)
{
    std::vector<std::uint8_t> stream;
    Call first = SampleRequest();
    Call second = SampleRequest();
    second.id = 8;
    EncodeCall(first, stream);
    EncodeCall(second, stream);

    FrameReader reader;
    std::vector<std::uint32_t> ids;
    for (std::uint8_t byte : stream) { // one byte at a time, the worst split
        auto space = reader.Space();
        space[0] = byte;
        reader.Commit(1);
        std::span<const std::uint8_t> body;
        while (reader.Next(body) == FrameReader::Status::Frame)
            ids.push_back(DecodeCall(body).value().id);
    }
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{7, 8}));
    EXPECT_TRUE(reader.Empty());
}

TEST(FrameReaderTest, ALengthOutOfBoundsIsMalformedBeforeAnyBodyArrives)
{
    for (std::uint32_t length : {0u, static_cast<std::uint32_t>(kMaxFrameBody + 1), 0xFFFFFFFFu}) {
        FrameReader reader;
        auto space = reader.Space();
        ndis::put_le32(space, 0, length);
        reader.Commit(4);
        std::span<const std::uint8_t> body;
        EXPECT_EQ(reader.Next(body), FrameReader::Status::Malformed) << length;
    }
}

} // namespace
