// A thread that calls a function at a fixed period, so that a card on the host's real clock lets its timed
// events happen even when nobody sends it a request. Stopping never waits for a period to pass.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace driver {

class CardTicker {
public:
    // tick runs on the ticker's thread every period until it returns false or the ticker is destroyed.
    CardTicker(std::function<bool()> tick, std::chrono::milliseconds period);
    // Stops the thread and waits for it; when the last tick itself destroys the ticker, the thread is let
    // go and ends on its own.
    ~CardTicker();
    CardTicker(const CardTicker&) = delete;
    CardTicker& operator=(const CardTicker&) = delete;

private:
    struct State {
        std::mutex mutex;
        std::condition_variable wake;
        bool stop = false;
    };

    static void Run(std::shared_ptr<State> state, const std::function<bool()>& tick, std::chrono::milliseconds period);

    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

} // namespace driver
