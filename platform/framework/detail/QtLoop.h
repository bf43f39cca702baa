// The program's message loop: Qt's event loop, with one precise single-shot timer that wakes the
// framework when the earliest window timer falls due. Private to the framework.
#pragma once

#include "platform/framework/EventLoop.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <vector>

namespace fw::detail {

class QtLoop : public EventLoop {
public:
    QtLoop();
    ~QtLoop() override;
    QtLoop(const QtLoop&) = delete;
    QtLoop& operator=(const QtLoop&) = delete;

    std::uint64_t Now() const override;
    void TimersChanged() override;
    bool RunModal(const std::function<bool()>& ended, int depth) override;
    void Wake() override;
    void Post(std::function<void()> task) override;

private:
    QElapsedTimer m_clock;
    QTimer m_wake;
    QObject m_context;
    std::vector<QEventLoop*> m_loops;
    EventLoop* m_previous;
};

} // namespace fw::detail
