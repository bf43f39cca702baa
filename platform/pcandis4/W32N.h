// The protocol driver's client library: a control channel for driver-wide calls and adapter handles
// for NDIS requests. The driver is hosted in this process unless a driver daemon's socket is found
// (see Transport.h), as a client library loads its driver when the device cannot be opened yet.
#pragma once

#include "platform/win/WinTypes.h"

#include <cstdint>

// The API version this library speaks.
constexpr DWORD W32N_API_VERSION = 0x040E;

// Result codes besides ERROR_SUCCESS.
constexpr DWORD W32N_PENDING = 259;
// The driver went away (the daemon died or closed the connection) before the call was answered.
constexpr DWORD W32N_ERROR_DRIVER_GONE = 55;
// A record submitted again while its previous submission is still in flight.
constexpr DWORD W32N_ERROR_BUSY = 170;

// A request record. The caller fills the "in" fields; the driver fills the "out" fields on completion.
struct W32N_REQUEST {
    DWORD NdisStatus;                     // out: completion status from the miniport
    DWORD RequestType;                    // in: 0 query, 1 set
    DWORD Oid;                            // in
    DWORD BufferLength;                   // in: bytes in Buffer
    void* Buffer;                         // in: the caller's buffer (may be null with length 0 for a set)
    DWORD BytesDone;                      // out: bytes written (query) or read (set)
    DWORD BytesNeeded;                    // out: bytes the miniport would need
    struct W32N_REQUEST_PRIVATE* Private; // the library's own: completion event and transport state
};

DWORD W32N_GetLibraryApiVersion();
// The control channel, or INVALID_HANDLE_VALUE. Loads the driver when it is not there yet.
HANDLE W32N_OpenControlChannel();
// 0 with *version written, else a non-zero error code.
DWORD W32N_GetDriverApiVersion(HANDLE control, DWORD* version);
void W32N_CloseControlChannel(HANDLE control);
// 0 with buffer filled as zero-terminated UTF-16 names ended by an empty name; a buffer too small for the
// whole list is ERROR_MORE_DATA with *bytesReturned the size needed.
DWORD W32N_EnumProtocolBindings(HANDLE control, void* buffer, DWORD bufferSize, DWORD* bytesReturned);
// An adapter handle, or INVALID_HANDLE_VALUE (the reason in W32N_GetLastError). Sends the two standard
// queries of an open (maximum total size, current address) to the miniport.
HANDLE W32N_OpenAdapter(const char16_t* bindingName);
// Releases the handle; an invalid handle is ignored.
void W32N_CloseAdapter(HANDLE adapter);
// 0 when carried, with *ndisStatus written; *length is in/out as the request record's rules say.
DWORD W32N_QueryOidSync(HANDLE adapter, DWORD oid, void* buffer, DWORD* length, DWORD* ndisStatus);
// A zero-filled record, or null.
W32N_REQUEST* W32N_AllocateRequest();
// 0 completed, W32N_PENDING pending, ERROR_INVALID_HANDLE for a bad adapter handle, other codes on failure.
DWORD W32N_SubmitRequest(HANDLE adapter, W32N_REQUEST* request);
// 0 once completed (out fields valid); ERROR_TIMEOUT when timeoutMs passed first, or another code when the
// driver went away. INFINITE asks for the library's configured bound (see W32N_SetWaitBound).
constexpr DWORD INFINITE = 0xFFFFFFFF;
DWORD W32N_WaitForRequest(W32N_REQUEST* request, DWORD timeoutMs);
void W32N_FreeRequest(W32N_REQUEST* request);
// Releases the driver when this library loaded it.
DWORD W32N_Unload();
DWORD W32N_GetLastError();

// The upper bound of a wait with an infinite time-out, in milliseconds (default 5000, or the environment's
// WLAN_WAIT_BOUND_MS): a hung driver fails the request instead of freezing the caller. 0 returns to the
// default. The same bound limits how long the daemon may take to acknowledge any call.
void W32N_SetWaitBound(DWORD milliseconds);
