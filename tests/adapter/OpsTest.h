// What the operation-family tests share: the requests a card saw as comparable values, and small byte
// builders for the expected buffers.
#pragma once

#include "tests/support/AdapterTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <vector>

namespace ops {

using test::Bytes;
using test::Le32;

// One request as the card saw it: set or query, OID, and the bytes of the caller's buffer.
struct Req {
    std::uint32_t type = 0;
    std::uint32_t oid = 0;
    Bytes data;

    bool operator==(const Req&) const = default;
};

inline Req Set(std::uint32_t oid, Bytes data = {})
{
    return {ndis::NDIS_REQUEST_SET, oid, std::move(data)};
}

inline Req Query(std::uint32_t oid, Bytes data)
{
    return {ndis::NDIS_REQUEST_QUERY, oid, std::move(data)};
}

inline void PrintTo(const Req& r, std::ostream* os)
{
    *os << (r.type == ndis::NDIS_REQUEST_SET ? "set " : "query ") << std::hex << "0x" << r.oid << " [";
    for (std::size_t i = 0; i < r.data.size(); ++i)
        *os << (i ? " " : "") << static_cast<unsigned>(r.data[i]);
    *os << "]" << std::dec;
}

inline Bytes Zeros(std::size_t n)
{
    return Bytes(n, 0);
}

// The pieces joined in order.
inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

inline Bytes Le64(std::uint64_t value)
{
    return Cat({Le32(static_cast<std::uint32_t>(value)), Le32(static_cast<std::uint32_t>(value >> 32))});
}

class OpsTest : public test::AdapterTest {
protected:
    std::vector<Req> Sent() const
    {
        std::vector<Req> sent;
        for (const test::RecordedRequest& r : card->Requests())
            sent.push_back({r.type, r.oid, r.data});
        return sent;
    }

    // The value stored under the driver's parameter key, or "<missing>".
    static std::u16string Stored(const char16_t* name) { return StoredText(name).value_or(u"<missing>"); }
};

} // namespace ops
