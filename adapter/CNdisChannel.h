// The request channel of one adapter: every query and set of the card goes through QueryOid and SetOid,
// which succeed only when the miniport completed the request with NDIS_STATUS_SUCCESS.
#pragma once

#include "platform/win/WinTypes.h"

struct W32N_REQUEST;

class CNdisChannel {
public:
    // Opens the adapter of bindingName. A failed open shows nothing: the channel stays closed and every
    // later request of it fails.
    explicit CNdisChannel(LPCTSTR bindingName);
    virtual ~CNdisChannel();

    CNdisChannel(const CNdisChannel&) = delete;
    CNdisChannel& operator=(const CNdisChannel&) = delete;

    // TRUE with *bytesWritten = the bytes the miniport wrote into buffer; FALSE with *bytesWritten = 0.
    BOOL QueryOid(DWORD oid, void* buffer, DWORD length, DWORD* bytesWritten);
    // buffer may be null with length 0 for a command without data. TRUE with *bytesRead = the bytes the
    // miniport took; FALSE with *bytesRead = 0.
    BOOL SetOid(DWORD oid, void* buffer, DWORD length, DWORD* bytesRead);
    void Close();

    BOOL IsOpen() const { return m_bOpen; }
    HANDLE GetAdapterHandle() const { return m_hAdapter; }

private:
    BOOL Request(DWORD requestType, DWORD oid, void* buffer, DWORD length, DWORD* bytes);

    HANDLE m_hAdapter;
    BOOL m_bOpen = FALSE;
    W32N_REQUEST* m_pRequest = nullptr;
};
