// The window timer table: per window and identifier, a period and the next due time on the loop's clock.
// Private to the framework.
#pragma once

#include "platform/framework/AfxTypes.h"
#include "platform/framework/detail/Dispatch.h"

#include <cstdint>

namespace fw::detail {

// Starts or restarts timer id of window.
void StartTimer(Window* window, UINT_PTR id, UINT period);
bool StopTimer(Window* window, UINT_PTR id);
void StopWindowTimers(Window* window);
bool IsTimerRunning(const Window* window, UINT_PTR id);

} // namespace fw::detail
