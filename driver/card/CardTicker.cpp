#include "driver/card/CardTicker.h"

namespace driver {

CardTicker::CardTicker(std::function<bool()> tick, std::chrono::milliseconds period)
    : m_state(std::make_shared<State>()), m_thread(Run, m_state, std::move(tick), period)
{}

CardTicker::~CardTicker()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stop = true;
    }
    m_state->wake.notify_all();
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else if (m_thread.joinable())
        m_thread.join();
}

// Only the shared state is touched between ticks, so the thread outlives its ticker safely.
void CardTicker::Run(std::shared_ptr<State> state, const std::function<bool()>& tick, std::chrono::milliseconds period)
{
    while (true) {
        {
            std::unique_lock lock(state->mutex);
            if (state->wake.wait_for(lock, period, [&] { return state->stop; }))
                return;
        }
        if (!tick())
            return;
    }
}

} // namespace driver
