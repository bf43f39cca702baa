// The clock and message loop seam. The framework keeps the window timers itself and asks the loop for
// the time, to be woken when a timer falls due, and to run modal loops. The program runs on Qt's event
// loop; tests and headless runs on VirtualLoop (VirtualLoop.h), whose time moves only when told.
#pragma once

#include "platform/win/WinTypes.h"

#include <cstdint>
#include <functional>

namespace fw {

class EventLoop {
public:
    virtual ~EventLoop() = default;

    // Milliseconds since the loop started.
    virtual std::uint64_t Now() const = 0;
    // The set of timers or a due time changed; the loop arranges to call FireDueTimers in time.
    virtual void TimersChanged() = 0;
    // Runs a modal loop until ended() is true; returns false when it gave up first (the virtual loop
    // reached its bound). depth is 1 for the outermost modal loop.
    virtual bool RunModal(const std::function<bool()>& ended, int depth) = 0;
    // Something that a running modal loop waits for happened (a dialog ended).
    virtual void Wake() = 0;
    // Runs task later, from the loop (PostMessage).
    virtual void Post(std::function<void()> task) = 0;
};

// The loop in use. Until a program installs another, the framework runs on a default VirtualLoop.
EventLoop& CurrentLoop();
// Installs loop (nullptr: the default) and returns the previous one.
EventLoop* SetLoop(EventLoop* loop);

// Fires, in time order, every timer due at or before now, once each, and re-arms each a full period
// after now (a late timer does not fire again to catch up, as window timers do not).
void FireDueTimers(std::uint64_t now);
// Fires the one timer that falls due first, if it is due at or before limit, and re-arms it a period
// after its due time; returns its due time, or UINT64_MAX when none was due.
std::uint64_t FireNextTimer(std::uint64_t limit);
// The earliest due time of all running timers, or UINT64_MAX when none runs.
std::uint64_t NextTimerDue();
// Number of timers running (all windows).
int RunningTimerCount();

// Depth of modal loops running now.
int ModalDepth();

} // namespace fw
