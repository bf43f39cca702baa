// A function the library calls that its user registers (the in-process driver's loader, the device-change
// handler): set and taken under a lock, and called outside it, so a call may register again.
#pragma once

#include <mutex>
#include <utility>

namespace pcandis4 {

template <typename Function>
class Hook {
public:
    void Set(Function function)
    {
        std::lock_guard lock(m_mutex);
        m_function = std::move(function);
    }
    Function Get() const
    {
        std::lock_guard lock(m_mutex);
        return m_function;
    }

private:
    mutable std::mutex m_mutex;
    Function m_function;
};

} // namespace pcandis4
