#include "platform/pcandis4/InProcessTransport.h"

namespace pcandis4 {

void InProcessTransport::Start(Call call, const std::shared_ptr<CallState>& state)
{
    driver_->Handle(call, [state](Reply reply) { state->Complete(std::move(reply)); });
}

void InProcessTransport::Await(CallState& state, Clock::time_point deadline)
{
    state.WaitUntil(deadline);
}

} // namespace pcandis4
