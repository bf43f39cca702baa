#include "platform/framework/detail/QtLoop.h"

#include <QMetaObject>

#include <algorithm>
#include <limits>

namespace fw::detail {

QtLoop::QtLoop()
{
    m_clock.start();
    m_wake.setSingleShot(true);
    m_wake.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_wake, &QTimer::timeout, &m_context, [this] { FireDueTimers(Now()); });
    m_previous = SetLoop(this);
}

QtLoop::~QtLoop()
{
    if (&CurrentLoop() == this)
        SetLoop(m_previous);
}

std::uint64_t QtLoop::Now() const
{
    return static_cast<std::uint64_t>(m_clock.elapsed());
}

void QtLoop::TimersChanged()
{
    std::uint64_t due = NextTimerDue();
    if (due == std::numeric_limits<std::uint64_t>::max()) {
        m_wake.stop();
        return;
    }
    std::uint64_t now = Now();
    std::uint64_t wait = due > now ? due - now : 0;
    m_wake.start(static_cast<int>(std::min<std::uint64_t>(wait, std::numeric_limits<int>::max())));
}

bool QtLoop::RunModal(const std::function<bool()>& ended, int)
{
    while (!ended()) {
        QEventLoop loop;
        m_loops.push_back(&loop);
        loop.exec(QEventLoop::AllEvents);
        m_loops.pop_back();
    }
    return true;
}

void QtLoop::Wake()
{
    for (QEventLoop* loop : m_loops)
        loop->quit();
}

void QtLoop::Post(std::function<void()> task)
{
    QMetaObject::invokeMethod(&m_context, std::move(task), Qt::QueuedConnection);
}

} // namespace fw::detail
