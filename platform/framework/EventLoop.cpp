/*
 * Keeps the running timers of all windows in one list, together with the loop in use and the modal
 * depth. StartTimer and StopTimer edit the list and tell the current loop through TimersChanged;
 * the loop calls back into FireDueTimers or FireNextTimer, which re-arm a timer before sending
 * WM_TIMER to its window. Handlers may start or stop timers or run nested loops, so no iterator
 * into the list is used after a delivery.
 */
#include "platform/framework/EventLoop.h"

#include "platform/framework/VirtualLoop.h"
#include "platform/framework/detail/ModalDepth.h"
#include "platform/framework/detail/Timers.h"
#include "platform/framework/detail/Window.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace fw {

namespace {

struct Timer {
    detail::Window* window = nullptr;
    UINT_PTR id = 0;
    std::uint64_t period = 0;
    std::uint64_t due = 0;
    std::uint64_t order = 0; // ties at the same due time fire in the order the timers were started
};

std::vector<Timer>& Timers()
{
    static std::vector<Timer> timers;
    return timers;
}

std::uint64_t g_nextOrder = 0;
int g_modalDepth = 0;
EventLoop* g_loop = nullptr;

std::vector<Timer>::iterator FindTimer(const detail::Window* window, UINT_PTR id)
{
    return std::find_if(Timers().begin(), Timers().end(),
                        [&](const Timer& t) { return t.window == window && t.id == id; });
}

std::vector<Timer>::iterator Earliest()
{
    return std::min_element(Timers().begin(), Timers().end(), [](const Timer& a, const Timer& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
}

// A window that is gone or being destroyed gets no message, even if its timer was already picked
// to fire.
void Deliver(detail::Window* window, UINT_PTR id)
{
    if (detail::Window::IsLive(window) && !window->IsDestroying())
        window->Send(WM_TIMER, static_cast<WPARAM>(id), 0);
}

} // namespace

EventLoop& CurrentLoop()
{
    // Also reached after SetLoop(nullptr), which brings back the same fallback loop rather than a
    // new one.
    if (!g_loop) {
        static VirtualLoop* fallback = new VirtualLoop;
        g_loop = fallback;
    }
    return *g_loop;
}

EventLoop* SetLoop(EventLoop* loop)
{
    EventLoop* previous = g_loop;
    g_loop = loop;
    // The new loop has not heard of timers that are already running, so it is told at once.
    CurrentLoop().TimersChanged();
    return previous;
}

void FireDueTimers(std::uint64_t now)
{
    // Window and id are copied out because handlers may change the timer list while the messages
    // are being sent.
    std::vector<std::pair<detail::Window*, UINT_PTR>> due;
    std::sort(Timers().begin(), Timers().end(),
              [](const Timer& a, const Timer& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (Timer& timer : Timers()) {
        if (timer.due <= now) {
            // Counted from now, not from the old due time: with period 100 and due 100, a call at
            // 350 fires once and sets the next due time to 450.
            timer.due = now + timer.period;
            due.emplace_back(timer.window, timer.id);
        }
    }
    // The loop must be woken again even while a handler below runs a nested loop (a message box).
    CurrentLoop().TimersChanged();
    for (auto [window, id] : due) {
        // A handler before this one may have killed or restarted the timer.
        auto it = FindTimer(window, id);
        if (it != Timers().end())
            Deliver(window, id);
    }
    CurrentLoop().TimersChanged();
}

std::uint64_t FireNextTimer(std::uint64_t limit)
{
    auto it = Earliest();
    if (it == Timers().end() || it->due > limit)
        return std::numeric_limits<std::uint64_t>::max();
    std::uint64_t due = it->due;
    // Counted from the old due time, so the rhythm does not drift: due 100 with period 100 becomes
    // 200. This happens before Deliver, whose handler may invalidate the iterator.
    it->due += it->period;
    Deliver(it->window, it->id);
    return due;
}

std::uint64_t NextTimerDue()
{
    auto it = Earliest();
    return it == Timers().end() ? std::numeric_limits<std::uint64_t>::max() : it->due;
}

int RunningTimerCount()
{
    return static_cast<int>(Timers().size());
}

int ModalDepth()
{
    return g_modalDepth;
}

namespace detail {

void StartTimer(Window* window, UINT_PTR id, UINT period)
{
    // The platform does not run timers faster than this.
    std::uint64_t ms = std::max<UINT>(period, 10);
    std::uint64_t due = CurrentLoop().Now() + ms;
    auto it = FindTimer(window, id);
    if (it == Timers().end())
        Timers().push_back(Timer{window, id, ms, due, g_nextOrder++});
    else
        *it = Timer{window, id, ms, due, g_nextOrder++};
    CurrentLoop().TimersChanged();
}

bool StopTimer(Window* window, UINT_PTR id)
{
    auto it = FindTimer(window, id);
    if (it == Timers().end())
        return false;
    Timers().erase(it);
    CurrentLoop().TimersChanged();
    return true;
}

void StopWindowTimers(Window* window)
{
    auto& timers = Timers();
    timers.erase(std::remove_if(timers.begin(), timers.end(), [window](const Timer& t) { return t.window == window; }),
                 timers.end());
    CurrentLoop().TimersChanged();
}

bool IsTimerRunning(const Window* window, UINT_PTR id)
{
    return FindTimer(window, id) != Timers().end();
}

// The depth is captured on entry, giving 1 for the outermost scope; DoModal hands it to RunModal.
ModalScope::ModalScope() : m_depth(++g_modalDepth)
{}

ModalScope::~ModalScope()
{
    --g_modalDepth;
}

} // namespace detail
} // namespace fw
