/*
 * Limits repeats by keeping one window per distinct text, opened by the first write of that text.
 * Write runs Flush first, so an expired window is summed up and erased before the line is counted
 * afresh.
 */
#include "driver/daemon/LogLimiter.h"

namespace driver {

void LogLimiter::Write(const std::string& line, DaemonClock::time_point now)
{
    Flush(now);
    auto it = m_windows.try_emplace(line, Window{now + m_interval}).first;
    Window& window = it->second;
    // With a burst of 3, five equal lines in one interval give three written lines and a repeats
    // count of 2, reported as "2 more".
    if (window.written >= m_burst) {
        ++window.repeats;
        return;
    }
    ++window.written;
    m_out << line << '\n';
    m_out.flush();
}

void LogLimiter::Flush(DaemonClock::time_point now)
{
    for (auto it = m_windows.begin(); it != m_windows.end();) {
        if (now < it->second.end) {
            ++it;
            continue;
        }
        if (it->second.repeats > 0)
            Summarise(it->first, it->second);
        it = m_windows.erase(it);
    }
}

std::optional<DaemonClock::time_point> LogLimiter::NextDue() const
{
    std::optional<DaemonClock::time_point> due;
    for (const auto& [line, window] : m_windows) {
        if (!due || window.end < *due)
            due = window.end;
    }
    return due;
}

void LogLimiter::Summarise(const std::string& line, const Window& window)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::milliseconds>(m_interval).count() / 1000.0;
    m_out << line << " (" << window.repeats << " more in " << seconds << " s)\n";
    m_out.flush();
}

} // namespace driver
