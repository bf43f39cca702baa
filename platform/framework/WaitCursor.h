// The wait cursor. Calls nest: the cursor shows while more begins than ends have been made. Where it
// shows is decided by the installed sink: the program shows Qt's busy cursor, tests count.
#pragma once

#include "platform/win/WinTypes.h"

namespace fw {

class CursorSink {
public:
    virtual ~CursorSink() = default;
    virtual void Begin() = 0;
    virtual void End() = 0;
};

// Installs sink and returns the previous one; nullptr restores the default (Qt's busy cursor when a
// Qt application runs, nothing otherwise).
CursorSink* SetCursorSink(CursorSink* sink);
CursorSink* GetCursorSink();

// Counts begins and ends; installs itself for its lifetime.
class WaitCursorRecorder : public CursorSink {
public:
    WaitCursorRecorder();
    ~WaitCursorRecorder() override;
    WaitCursorRecorder(const WaitCursorRecorder&) = delete;
    WaitCursorRecorder& operator=(const WaitCursorRecorder&) = delete;

    void Begin() override;
    void End() override;
    // The nesting depth now: begins minus ends.
    int Depth() const { return begins - ends; }

    int begins = 0;
    int ends = 0;

private:
    CursorSink* m_previous;
};

} // namespace fw

// Shows the wait cursor for its lifetime.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();
};
