#include "platform/pcandis4/InProcessTransport.h"

#include "platform/pcandis4/Wipe.h"

namespace pcandis4 {

bool InProcessTransport::Start(Call& call, const std::shared_ptr<CallState>& state)
{
    m_driver->Handle(call, [state](Reply reply) { state->Complete(std::move(reply)); });
    Wipe(call.data);
    return true;
}

void InProcessTransport::Await(CallState& state, Clock::time_point deadline)
{
    state.WaitUntil(deadline);
}

} // namespace pcandis4
