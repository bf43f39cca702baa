#include "driver/daemon/LogLimiter.h"

namespace driver {

void LogLimiter::Write(const std::string& line, DaemonClock::time_point now)
{
    Flush(now);
    auto it = windows_.try_emplace(line, Window{now + interval_}).first;
    Window& window = it->second;
    if (window.written >= burst_) {
        ++window.repeats;
        return;
    }
    ++window.written;
    out_ << line << '\n';
    out_.flush();
}

void LogLimiter::Flush(DaemonClock::time_point now)
{
    for (auto it = windows_.begin(); it != windows_.end();) {
        if (now < it->second.end) {
            ++it;
            continue;
        }
        if (it->second.repeats > 0)
            Summarise(it->first, it->second);
        it = windows_.erase(it);
    }
}

std::optional<DaemonClock::time_point> LogLimiter::NextDue() const
{
    std::optional<DaemonClock::time_point> due;
    for (const auto& [line, window] : windows_) {
        if (!due || window.end < *due)
            due = window.end;
    }
    return due;
}

void LogLimiter::Summarise(const std::string& line, const Window& window)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::milliseconds>(interval_).count() / 1000.0;
    out_ << line << " (" << window.repeats << " more in " << seconds << " s)\n";
    out_.flush();
}

} // namespace driver
