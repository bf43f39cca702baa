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
        std::lock_guard lock(mutex_);
        function_ = std::move(function);
    }
    Function Get() const
    {
        std::lock_guard lock(mutex_);
        return function_;
    }

private:
    mutable std::mutex mutex_;
    Function function_;
};

} // namespace pcandis4
