/*
 * Holds one observer pointer for the process. Installing an observer replaces the current one
 * instead of chaining to it, and the recorder relies on the returned previous pointer to undo its
 * own installation.
 */
#include "platform/win/DesktopCalls.h"

namespace win {

namespace {
DesktopCallObserver* g_observer = nullptr;
}

DesktopCallObserver* SetDesktopCallObserver(DesktopCallObserver* observer)
{
    DesktopCallObserver* previous = g_observer;
    g_observer = observer;
    return previous;
}

DesktopCallObserver* GetDesktopCallObserver()
{
    return g_observer;
}

DesktopCallRecorder::DesktopCallRecorder() : m_previous(SetDesktopCallObserver(this))
{}

DesktopCallRecorder::~DesktopCallRecorder()
{
    // Nested recorders must end in reverse order, or a finished one could be reinstalled.
    SetDesktopCallObserver(m_previous);
}

void DesktopCallRecorder::OnCall(const DesktopCall& call)
{
    calls.push_back(call);
}

std::vector<DesktopCall> DesktopCallRecorder::CallsOf(const std::string& function) const
{
    std::vector<DesktopCall> matching;
    for (const DesktopCall& call : calls) {
        if (call.function == function)
            matching.push_back(call);
    }
    return matching;
}

} // namespace win
