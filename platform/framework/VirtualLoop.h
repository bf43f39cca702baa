// A message loop on virtual time, for tests and headless runs. Installs itself for its lifetime.
//
//   fw::VirtualLoop loop;
//   page.Create(...);           // starts timers
//   loop.Advance(5000);         // fires every timer due in the next 5 s, in time order
//
// A modal loop (DoModal) on virtual time first gives the idle handler a turn (only in the outermost
// modal loop, unless the handler is installed for every depth), then advances time from timer to timer
// until its dialog ends; when no timer is due within the bound (ModalBound() ms after the loop started or
// the idle handler last did something) it gives up and the dialog ends with IDCANCEL.
//
// In a headless run the loop in use is a VirtualLoop: dynamic_cast<fw::VirtualLoop*>(&fw::CurrentLoop()).
#pragma once

#include "platform/framework/EventLoop.h"

#include <deque>
#include <mutex>

namespace fw {

class VirtualLoop : public EventLoop {
public:
    VirtualLoop();
    ~VirtualLoop() override;
    VirtualLoop(const VirtualLoop&) = delete;
    VirtualLoop& operator=(const VirtualLoop&) = delete;

    std::uint64_t Now() const override { return m_now; }
    void TimersChanged() override {}
    bool RunModal(const std::function<bool()>& ended, int depth) override;
    void Wake() override {}
    // May be called from any thread; the task runs on the thread that advances the loop.
    void Post(std::function<void()> task) override;

    // Moves time forward by ms: delivers posted messages, then fires every due timer in time order
    // (a timer whose period fits several times fires each time).
    void Advance(std::uint64_t ms);
    // Delivers the posted messages; returns how many ran.
    int DeliverPosted();

    // Called by a modal loop at depth 1 (or at every depth when allDepths) while it has nothing else to
    // do: return true when it did something and wants another turn, false when it is done.
    void SetIdleHandler(std::function<bool(int depth)> handler, bool allDepths = false);
    void SetModalBound(std::uint64_t ms) { m_modalBound = ms; }
    std::uint64_t ModalBound() const { return m_modalBound; }

private:
    void AdvanceTo(std::uint64_t target);
    bool IdleTurn(int depth);

    std::uint64_t m_now = 0;
    std::uint64_t m_modalBound = 10 * 60 * 1000;
    std::mutex m_postedMutex;
    std::deque<std::function<void()>> m_posted;
    std::function<bool(int)> m_idle;
    bool m_idleAllDepths = false;
    EventLoop* m_previous = nullptr;
};

} // namespace fw
