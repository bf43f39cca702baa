#include "platform/pcandis4/CallNow.h"

#include "platform/pcandis4/Transport.h"
#include "platform/win/WinTypes.h"

namespace pcandis4 {

Reply CallNow(ClientTransport& transport, Call call, bool* foundGone)
{
    auto state = std::make_shared<CallState>();
    const bool reached = transport.Start(call, state);
    if (foundGone)
        *foundGone = !reached;
    if (!state->IsComplete())
        transport.Await(*state, Clock::now() + std::chrono::milliseconds(WaitBoundMs()));
    if (!state->IsComplete()) {
        Reply timedOut;
        timedOut.result = ERROR_TIMEOUT;
        return timedOut;
    }
    return state->GetReply();
}

} // namespace pcandis4
