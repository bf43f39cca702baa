#include "adapter/CNdisChannel.h"

#include "platform/ndis/NdisStatus.h"
#include "platform/pcandis4/W32N.h"

CNdisChannel::CNdisChannel(LPCTSTR bindingName) : m_hAdapter(INVALID_HANDLE_VALUE)
{
    m_hAdapter = W32N_OpenAdapter(bindingName);
    m_bOpen = m_hAdapter != INVALID_HANDLE_VALUE ? TRUE : FALSE;
}

CNdisChannel::~CNdisChannel()
{
    if (m_bOpen)
        Close();
}

void CNdisChannel::Close()
{
    W32N_CloseAdapter(m_hAdapter);
    m_hAdapter = INVALID_HANDLE_VALUE;
    m_bOpen = FALSE;
}

BOOL CNdisChannel::QueryOid(DWORD oid, void* buffer, DWORD length, DWORD* bytesWritten)
{
    return Request(ndis::NDIS_REQUEST_QUERY, oid, buffer, length, bytesWritten);
}

BOOL CNdisChannel::SetOid(DWORD oid, void* buffer, DWORD length, DWORD* bytesRead)
{
    return Request(ndis::NDIS_REQUEST_SET, oid, buffer, length, bytesRead);
}

BOOL CNdisChannel::Request(DWORD requestType, DWORD oid, void* buffer, DWORD length, DWORD* bytes)
{
    // A length without a buffer would let the driver write through a null pointer.
    if (!buffer)
        length = 0;

    DWORD ignored = 0;
    if (!bytes)
        bytes = &ignored;

    m_pRequest = W32N_AllocateRequest();
    if (!m_pRequest) {
        *bytes = 0;
        return FALSE;
    }
    m_pRequest->RequestType = requestType;
    m_pRequest->Oid = oid;
    m_pRequest->Buffer = buffer;
    m_pRequest->BufferLength = length;
    m_pRequest->BytesDone = 0;
    m_pRequest->BytesNeeded = 0;

    DWORD result = W32N_SubmitRequest(m_hAdapter, m_pRequest);
    // The library bounds an infinite wait; a wait that runs out fails the request like any other error.
    if (result == W32N_PENDING)
        result = W32N_WaitForRequest(m_pRequest, INFINITE);

    BOOL ok = FALSE;
    if (result == 0 && m_pRequest->NdisStatus == ndis::NDIS_STATUS_SUCCESS) {
        // The miniport never reports more than the buffer held; if it did, the caller would read past it.
        *bytes = m_pRequest->BytesDone <= length ? m_pRequest->BytesDone : length;
        ok = TRUE;
    } else {
        *bytes = 0;
    }

    W32N_FreeRequest(m_pRequest);
    m_pRequest = nullptr;
    return ok;
}
