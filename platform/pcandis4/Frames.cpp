#include "platform/pcandis4/Frames.h"

#include "platform/ndis/ByteOrder.h"

#include <algorithm>
#include <initializer_list>

namespace pcandis4 {

namespace {

constexpr std::size_t kCallFixed = 7 * 4;  // op .. nameChars
constexpr std::size_t kReplyFixed = 8 * 4; // phase .. dataLength

class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : m_out(out), m_start(out.size())
    {
        m_out.resize(m_start + kFrameHeader);
    }
    // Fields in a row are made room for at once: every call and every answer is written here.
    void U32s(std::initializer_list<std::uint32_t> values)
    {
        std::size_t at = m_out.size();
        m_out.resize(at + 4 * values.size());
        for (const std::uint32_t v : values) {
            ndis::put_le32(m_out, at, v);
            at += 4;
        }
    }
    void Bytes(std::span<const std::uint8_t> bytes) { m_out.insert(m_out.end(), bytes.begin(), bytes.end()); }
    void Name(const std::u16string& name)
    {
        std::size_t at = m_out.size();
        m_out.resize(at + 2 * name.size());
        for (const char16_t c : name) {
            ndis::put_le16(m_out, at, c);
            at += 2;
        }
    }
    // Writes the length in front, or takes everything back when the body is too large.
    bool Finish()
    {
        const std::size_t body = m_out.size() - m_start - kFrameHeader;
        if (body > kMaxFrameBody) {
            m_out.resize(m_start);
            return false;
        }
        ndis::put_le32(m_out, m_start, static_cast<std::uint32_t>(body));
        return true;
    }

private:
    std::vector<std::uint8_t>& m_out;
    std::size_t m_start;
};

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> body) : m_body(body) {}
    std::size_t Left() const { return m_body.size() - m_at; }
    std::uint32_t U32()
    {
        const std::uint32_t v = ndis::get_le32(m_body, m_at);
        m_at += 4;
        return v;
    }
    std::span<const std::uint8_t> Take(std::size_t n)
    {
        auto part = m_body.subspan(m_at, n);
        m_at += n;
        return part;
    }

private:
    std::span<const std::uint8_t> m_body;
    std::size_t m_at = 0;
};

base::Error Refuse(const char* why)
{
    return base::Error::Plain(why);
}

bool ValidOp(std::uint32_t op)
{
    return op > static_cast<std::uint32_t>(Op::Unspecified) && op < static_cast<std::uint32_t>(Op::Max);
}

bool ValidPhase(std::uint32_t phase)
{
    return phase > static_cast<std::uint32_t>(Phase::Unspecified) && phase < static_cast<std::uint32_t>(Phase::Max);
}

std::u16string NameFrom(std::span<const std::uint8_t> bytes)
{
    std::u16string name;
    name.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        name.push_back(static_cast<char16_t>(ndis::get_le16(bytes, i)));
    return name;
}

} // namespace

bool EncodeCall(const Call& call, std::vector<std::uint8_t>& out)
{
    Writer w(out);
    w.U32s({static_cast<std::uint32_t>(call.op), call.id, call.adapter, call.type, call.oid, call.bufferLength,
            static_cast<std::uint32_t>(call.name.size())});
    w.Name(call.name);
    w.U32s({static_cast<std::uint32_t>(call.data.size())});
    w.Bytes(call.data);
    return w.Finish();
}

bool EncodeReply(const Reply& reply, std::vector<std::uint8_t>& out)
{
    Writer w(out);
    w.U32s({static_cast<std::uint32_t>(reply.phase), reply.id, reply.result, reply.value, reply.ndisStatus,
            reply.bytesDone, reply.bytesNeeded, static_cast<std::uint32_t>(reply.data.size())});
    w.Bytes(reply.data);
    return w.Finish();
}

base::Result<Call> DecodeCall(std::span<const std::uint8_t> body)
{
    if (body.size() > kMaxFrameBody)
        return Refuse("call larger than a frame");
    Reader r(body);
    if (r.Left() < kCallFixed)
        return Refuse("call shorter than its fixed fields");
    Call c;
    const std::uint32_t op = r.U32();
    if (!ValidOp(op))
        return Refuse("unknown call");
    c.op = static_cast<Op>(op);
    c.id = r.U32();
    c.adapter = r.U32();
    c.type = r.U32();
    c.oid = r.U32();
    c.bufferLength = r.U32();
    if (c.bufferLength > kMaxRequestBuffer)
        return Refuse("request buffer too large");
    const std::uint32_t nameChars = r.U32();
    if (nameChars > kMaxBindingName)
        return Refuse("binding name too long");
    if (r.Left() < std::size_t{nameChars} * 2 + 4)
        return Refuse("binding name past the end");
    c.name = NameFrom(r.Take(std::size_t{nameChars} * 2));
    const std::uint32_t dataLength = r.U32();
    if (dataLength != r.Left())
        return Refuse("data length does not match the body");
    if (c.op == Op::Request && dataLength != c.bufferLength)
        return Refuse("request data does not match its buffer length");
    if (c.op != Op::Request && dataLength != 0)
        return Refuse("data on a call that takes none");
    auto data = r.Take(dataLength);
    c.data.assign(data.begin(), data.end());
    return c;
}

base::Result<Reply> DecodeReply(std::span<const std::uint8_t> body)
{
    if (body.size() > kMaxFrameBody)
        return Refuse("reply larger than a frame");
    Reader r(body);
    if (r.Left() < kReplyFixed)
        return Refuse("reply shorter than its fixed fields");
    Reply p;
    const std::uint32_t phase = r.U32();
    if (!ValidPhase(phase))
        return Refuse("unknown reply phase");
    p.phase = static_cast<Phase>(phase);
    p.id = r.U32();
    p.result = r.U32();
    p.value = r.U32();
    p.ndisStatus = r.U32();
    p.bytesDone = r.U32();
    p.bytesNeeded = r.U32();
    const std::uint32_t dataLength = r.U32();
    if (dataLength != r.Left())
        return Refuse("data length does not match the body");
    if (p.phase == Phase::DeviceChange && (p.id != 0 || dataLength % 2 != 0 || dataLength > kMaxBindingName * 2))
        return Refuse("malformed device change");
    auto data = r.Take(dataLength);
    p.data.assign(data.begin(), data.end());
    return p;
}

std::vector<std::uint8_t> EncodeCardInterfaces(const std::vector<CardInterface>& cards)
{
    std::vector<std::uint8_t> out;
    auto u32 = [&out](std::uint32_t v) {
        const std::size_t at = out.size();
        out.resize(at + 4);
        ndis::put_le32(out, at, v);
    };
    const std::size_t count = std::min<std::size_t>(cards.size(), kMaxCardInterfaces);
    u32(static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const CardInterface& card = cards[i];
        const std::size_t chars = std::min<std::size_t>(card.bindingName.size(), kMaxBindingName);
        u32(static_cast<std::uint32_t>(chars));
        for (std::size_t c = 0; c < chars; ++c) {
            out.push_back(static_cast<std::uint8_t>(card.bindingName[c] & 0xFF));
            out.push_back(static_cast<std::uint8_t>(card.bindingName[c] >> 8));
        }
        const std::size_t ipChars = std::min<std::size_t>(card.ipv4.size(), kMaxIpv4Text);
        u32(static_cast<std::uint32_t>(ipChars));
        out.insert(out.end(), card.ipv4.begin(), card.ipv4.begin() + static_cast<std::ptrdiff_t>(ipChars));
        out.insert(out.end(), card.mac.begin(), card.mac.end());
        out.push_back(card.driver);
    }
    return out;
}

base::Result<std::vector<CardInterface>> DecodeCardInterfaces(std::span<const std::uint8_t> data)
{
    Reader r(data);
    if (r.Left() < 4)
        return Refuse("card list without its count");
    const std::uint32_t count = r.U32();
    if (count > kMaxCardInterfaces)
        return Refuse("too many card interfaces");
    std::vector<CardInterface> cards;
    for (std::uint32_t i = 0; i < count; ++i) {
        CardInterface card;
        if (r.Left() < 4)
            return Refuse("card name length past the end");
        const std::uint32_t chars = r.U32();
        if (chars > kMaxBindingName)
            return Refuse("card name too long");
        if (r.Left() < std::size_t{chars} * 2 + 4)
            return Refuse("card name past the end");
        card.bindingName = NameFrom(r.Take(std::size_t{chars} * 2));
        const std::uint32_t ipChars = r.U32();
        if (ipChars > kMaxIpv4Text)
            return Refuse("card address too long");
        if (r.Left() < std::size_t{ipChars} + card.mac.size() + 1)
            return Refuse("card address past the end");
        const auto ip = r.Take(ipChars);
        if (!std::all_of(ip.begin(), ip.end(), [](std::uint8_t c) { return (c >= '0' && c <= '9') || c == '.'; }))
            return Refuse("card address not dotted digits");
        card.ipv4.assign(ip.begin(), ip.end());
        const auto mac = r.Take(card.mac.size());
        std::copy(mac.begin(), mac.end(), card.mac.begin());
        card.driver = r.Take(1)[0];
        if (card.driver > kMaxCardDriver)
            return Refuse("card driver unknown");
        cards.push_back(std::move(card));
    }
    if (r.Left() != 0)
        return Refuse("bytes after the card list");
    return cards;
}

base::Result<std::string> DecodeStorePath(std::span<const std::uint8_t> data)
{
    if (data.size() > kMaxStorePath)
        return Refuse("store path too long");
    if (std::find(data.begin(), data.end(), std::uint8_t{0}) != data.end())
        return Refuse("store path with a null");
    return std::string(data.begin(), data.end());
}

Reply DeviceChangeReply(std::uint32_t event, std::u16string_view device)
{
    Reply reply;
    reply.phase = Phase::DeviceChange;
    reply.value = event;
    const std::size_t chars = std::min<std::size_t>(device.size(), kMaxBindingName);
    reply.data.resize(chars * 2);
    for (std::size_t i = 0; i < chars; ++i)
        ndis::put_le16(reply.data, 2 * i, device[i]);
    return reply;
}

std::u16string DeviceChangeName(const Reply& reply)
{
    return NameFrom(reply.data);
}

} // namespace pcandis4
