// The request helpers of CWlanAdapter: every operation reaches the card through these, so a missing
// channel and a short reply are handled in one place.
#include "adapter/CNdisChannel.h"
#include "adapter/CWlanAdapter.h"
#include "platform/ndis/ByteOrder.h"

namespace {

using ChannelCall = BOOL (CNdisChannel::*)(DWORD oid, void* buffer, DWORD length, DWORD* bytes);

// One request on the channel, if there is one; bytes gets the count done, 0 for a failed request.
BOOL Exchange(CNdisChannel* channel, ChannelCall call, DWORD oid, std::span<BYTE> buffer, DWORD* bytes)
{
    DWORD done = 0;
    BOOL ok = FALSE;
    if (channel)
        ok = (channel->*call)(oid, buffer.empty() ? nullptr : buffer.data(), static_cast<DWORD>(buffer.size()), &done);
    if (bytes)
        *bytes = ok ? done : 0;
    return ok;
}

} // namespace

BOOL CWlanAdapter::QueryBuffer(DWORD oid, std::span<BYTE> buffer, DWORD* bytes)
{
    return Exchange(m_pNdis.get(), &CNdisChannel::QueryOid, oid, buffer, bytes);
}

BOOL CWlanAdapter::SetBuffer(DWORD oid, std::span<BYTE> buffer, DWORD* bytes)
{
    return Exchange(m_pNdis.get(), &CNdisChannel::SetOid, oid, buffer, bytes);
}

BOOL CWlanAdapter::QueryExact(DWORD oid, std::span<BYTE> buffer)
{
    DWORD done = 0;
    return QueryBuffer(oid, buffer, &done) && done == buffer.size() ? TRUE : FALSE;
}

BOOL CWlanAdapter::SendCommand(DWORD oid)
{
    return SetBuffer(oid, {});
}

BOOL CWlanAdapter::QueryWord(DWORD oid, DWORD* value, bool exact)
{
    BYTE word[4] = {};
    DWORD done = 0;
    if (!QueryBuffer(oid, word, &done))
        return FALSE;
    if (exact && done != sizeof word)
        return FALSE;
    *value = ndis::get_le32(word, 0);
    return TRUE;
}

BOOL CWlanAdapter::SetWord(DWORD oid, DWORD value)
{
    BYTE word[4] = {};
    ndis::put_le32(word, 0, value);
    return SetBuffer(oid, word);
}
