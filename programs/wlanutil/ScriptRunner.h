// Runs the steps of a script against the windows of the utility on the virtual clock. The runner is the
// idle handler of every modal loop: each turn runs one step, or moves time one stretch of a wait, so a
// modal dialog that a click opened keeps running while the script goes on, and a wait drives it.
#pragma once

#include "platform/framework/Automation.h"
#include "programs/wlanutil/PromptLog.h"
#include "programs/wlanutil/Script.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class CWnd;

namespace fw {
class VirtualLoop;
class FileDialogRecorder;
} // namespace fw

namespace wlanutil {

// The embedded card, for "card remove" and "card insert"; empty when the driver runs in a daemon.
struct CardControl {
    std::function<void()> remove;
    std::function<void()> insert;
};

class ScriptRunner {
public:
    ScriptRunner(std::vector<Step> steps, fw::VirtualLoop& loop, fw::FileDialogRecorder& files, PromptLog& prompts,
                 CardControl card, std::ostream& out, std::ostream& err);

    // For a driver that runs in real time (a daemon's): called with the virtual time a wait is about to
    // reach, it returns once as much real time has passed, so that the driver has done by then what it
    // would have done on the virtual clock.
    void KeepPace(std::function<void(std::uint64_t ms)> catchUp) { m_catchUp = std::move(catchUp); }

    // The idle turn of a modal loop at depth (1 = the main dialog's): true when it did something.
    bool Turn(int depth);
    // Once the main dialog has gone: the steps that remain.
    void RunRemaining();

    bool Failed() const { return m_failed; }

private:
    void RunStep(const Step& step);
    bool ContinueWait();
    void AdvanceTo(std::uint64_t ms);
    bool EndAllDialogs();
    void Fail(const Step& step, const std::string& message);

    void Tab(const Step& step);
    void Click(const Step& step);
    void ClickCaptionOk(const Step& step, CWnd* window);
    void Choose(const Step& step);
    void Type(const Step& step);
    void Card(const Step& step);
    void Dump();
    void Shot(const Step& step);

    // The window a step acts on: the topmost one the user sees; null (and the step failed) when none.
    CWnd* Topmost(const Step& step);
    // Where control id lives: the active page of the topmost window's sheet, else the window itself.
    struct Found {
        CWnd* holder = nullptr;
        fw::automation::ControlState state;
    };
    std::optional<Found> Find(const Step& step, CWnd* window, int id);
    void WrongKind(const Step& step, const fw::automation::ControlState& state, const char* wanted);
    bool MainDialogEnded() const;

    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    std::optional<std::uint64_t> m_waitUntil;
    std::function<void(std::uint64_t)> m_catchUp;
    bool m_failed = false;
    bool m_afterExit = false;

    fw::VirtualLoop& m_loop;
    fw::FileDialogRecorder& m_files;
    PromptLog& m_prompts;
    CardControl m_card;
    std::ostream& m_out;
    std::ostream& m_err;
};

// The top-level windows the user sees, topmost last.
std::vector<CWnd*> VisibleWindows();

} // namespace wlanutil
