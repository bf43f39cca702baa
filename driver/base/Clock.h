// The card's sense of time. Everything the card does over time (surveys, traffic, drifting signal,
// scenario events) is computed from NowMs, so a virtual clock makes it deterministic.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace driver {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; never goes backwards.
    virtual std::uint64_t NowMs() const = 0;
};

// The host's monotonic time, counted from the clock's creation.
class SteadyClock final : public Clock {
public:
    SteadyClock() : m_start(std::chrono::steady_clock::now()) {}
    std::uint64_t NowMs() const override
    {
        const auto elapsed = std::chrono::steady_clock::now() - m_start;
        return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }

private:
    std::chrono::steady_clock::time_point m_start;
};

// Time that moves only when told to.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::uint64_t startMs = 0) : m_now(startMs) {}
    std::uint64_t NowMs() const override { return m_now.load(); }
    void Advance(std::uint64_t ms) { m_now.fetch_add(ms); }
    void Set(std::uint64_t ms)
    {
        if (ms > m_now.load())
            m_now.store(ms);
    }

private:
    std::atomic<std::uint64_t> m_now;
};

} // namespace driver
