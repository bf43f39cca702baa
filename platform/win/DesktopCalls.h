// Every desktop file call and Sleep passes an observer on its way in, with its arguments exactly as the
// caller gave them, so that tests see what a program asked of the system.
#pragma once

#include <string>
#include <vector>

namespace win {

struct DesktopCall {
    std::string function;               // "CopyFileA", "DeleteFileA", "Sleep", ...
    std::vector<std::string> arguments; // as given; numbers in decimal

    friend bool operator==(const DesktopCall&, const DesktopCall&) = default;
};

class DesktopCallObserver {
public:
    virtual ~DesktopCallObserver() = default;
    virtual void OnCall(const DesktopCall& call) = 0;
};

// Installs observer for the process and returns the previous one (nullptr: none).
DesktopCallObserver* SetDesktopCallObserver(DesktopCallObserver* observer);
DesktopCallObserver* GetDesktopCallObserver();

// Keeps every call in order. Installs itself for its lifetime.
class DesktopCallRecorder final : public DesktopCallObserver {
public:
    DesktopCallRecorder();
    ~DesktopCallRecorder() override;
    DesktopCallRecorder(const DesktopCallRecorder&) = delete;
    DesktopCallRecorder& operator=(const DesktopCallRecorder&) = delete;

    void OnCall(const DesktopCall& call) override;
    // The calls of one function, in order.
    std::vector<DesktopCall> CallsOf(const std::string& function) const;

    std::vector<DesktopCall> calls;

private:
    DesktopCallObserver* m_previous;
};

} // namespace win
