// The library's part of a request record: the submission in flight and what its completion is to fill.
// The caller's buffer and the record's out fields are written only on the caller's thread, inside the
// submit or the wait that sees the completion, never by the completing thread.
#pragma once

#include "platform/pcandis4/ClientTransport.h"
#include "platform/pcandis4/W32N.h"

#include <memory>

struct W32N_REQUEST_PRIVATE {
    std::shared_ptr<pcandis4::CallState> state; // the submission in flight; null when none
    std::shared_ptr<pcandis4::ClientTransport> transport;
    void* buffer = nullptr; // as at submission
    DWORD bufferLength = 0;
    DWORD type = 0;
    DWORD lastResult = ERROR_INVALID_PARAMETER; // what a wait returns with nothing in flight
};

namespace pcandis4 {

// Takes the completed submission's reply into the record (and, for a query, the caller's buffer) and
// ends it. Returns the wait's result: 0, or the error code of a call that was not carried.
DWORD FinishRequest(W32N_REQUEST& record);
// Ends a submission that was given up on; its completion, if any ever comes, is dropped.
DWORD AbandonRequest(W32N_REQUEST& record, DWORD code);

} // namespace pcandis4
