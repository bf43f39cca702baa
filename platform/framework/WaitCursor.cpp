#include "platform/framework/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace fw {

namespace {

// Qt's busy cursor, when a Qt application runs.
class QtCursorSink final : public CursorSink {
public:
    void Begin() override
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        else
            ++m_withoutGui;
    }

    void End() override
    {
        if (m_withoutGui > 0)
            --m_withoutGui;
        else if (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

private:
    int m_withoutGui = 0;
};

CursorSink* g_sink = nullptr;

} // namespace

CursorSink* SetCursorSink(CursorSink* sink)
{
    CursorSink* previous = g_sink;
    g_sink = sink;
    return previous;
}

CursorSink* GetCursorSink()
{
    static QtCursorSink fallback;
    return g_sink ? g_sink : &fallback;
}

WaitCursorRecorder::WaitCursorRecorder() : m_previous(SetCursorSink(this))
{}

WaitCursorRecorder::~WaitCursorRecorder()
{
    SetCursorSink(m_previous);
}

void WaitCursorRecorder::Begin()
{
    ++begins;
}

void WaitCursorRecorder::End()
{
    ++ends;
}

} // namespace fw

CWaitCursor::CWaitCursor()
{
    fw::GetCursorSink()->Begin();
}

CWaitCursor::~CWaitCursor()
{
    fw::GetCursorSink()->End();
}

void CWaitCursor::Restore()
{}
