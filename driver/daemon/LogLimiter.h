// The daemon's log, with each line written at most a few times per interval: further repeats within the
// interval are counted and written as one summary when it ends, so a runaway client cannot fill the log.
#pragma once

#include "driver/daemon/DaemonLimits.h"

#include <cstddef>
#include <map>
#include <optional>
#include <ostream>
#include <string>

namespace driver {

class LogLimiter {
public:
    LogLimiter(std::ostream& out, DaemonClock::duration interval, std::size_t burst)
        : m_out(out), m_interval(interval), m_burst(burst)
    {}

    // Writes `line` (without its newline) unless it was written `burst` times in this interval.
    void Write(const std::string& line, DaemonClock::time_point now);
    // Writes the summary of every interval that has ended with repeats in it.
    void Flush(DaemonClock::time_point now);
    // When Flush will have something to do; nothing when no line waits.
    std::optional<DaemonClock::time_point> NextDue() const;

private:
    struct Window {
        DaemonClock::time_point end;
        std::size_t written = 0;
        std::size_t repeats = 0;
    };
    void Summarise(const std::string& line, const Window& window);

    std::ostream& m_out;
    DaemonClock::duration m_interval;
    std::size_t m_burst;
    std::map<std::string, Window> m_windows;
};

} // namespace driver
