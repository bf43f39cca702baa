#include "programs/wlanutil/ScriptRunner.h"

#include "platform/framework/Automation.h"
#include "platform/framework/Dialog.h"
#include "platform/framework/EventLoop.h"
#include "platform/framework/FileDialog.h"
#include "platform/framework/PropertySheet.h"
#include "platform/framework/VirtualLoop.h"
#include "platform/framework/WinApp.h"
#include "programs/wlanutil/WindowDump.h"

#include <algorithm>

namespace wlanutil {

namespace automation = fw::automation;

std::vector<CWnd*> VisibleWindows()
{
    std::vector<CWnd*> windows = automation::TopLevelWindows();
    std::erase_if(windows, [](CWnd* w) { return !w->IsWindowVisible(); });
    return windows;
}

ScriptRunner::ScriptRunner(std::vector<Step> steps, fw::VirtualLoop& loop, fw::FileDialogRecorder& files,
                           PromptLog& prompts, CardControl card, std::ostream& out, std::ostream& err)
    : m_steps(std::move(steps)),
      m_loop(loop),
      m_files(files),
      m_prompts(prompts),
      m_card(std::move(card)),
      m_out(out),
      m_err(err)
{}

bool ScriptRunner::Turn(int)
{
    if (m_waitUntil)
        return ContinueWait();
    if (m_failed || m_next >= m_steps.size())
        return EndAllDialogs();
    // Taken before it runs: a step that opens a modal dialog comes back here from inside it.
    Step const& step = m_steps[m_next++];
    RunStep(step);
    return true;
}

void ScriptRunner::RunRemaining()
{
    m_afterExit = true;
    while (!m_failed && (m_waitUntil || m_next < m_steps.size())) {
        if (m_waitUntil) {
            AdvanceTo(*m_waitUntil);
            m_waitUntil.reset();
            continue;
        }
        RunStep(m_steps[m_next++]);
    }
}

// Time moves to the next timer that falls due (or to the end of the wait), so that a modal dialog that
// ends on a tick lets its caller go on from there, with the rest of the wait still to come.
bool ScriptRunner::ContinueWait()
{
    std::uint64_t const now = m_loop.Now();
    std::uint64_t const target = std::max(*m_waitUntil, now);
    std::uint64_t const next = std::min(target, std::max(fw::NextTimerDue(), now));
    AdvanceTo(next);
    if (m_loop.Now() >= target)
        m_waitUntil.reset();
    return true;
}

void ScriptRunner::AdvanceTo(std::uint64_t ms)
{
    if (m_catchUp)
        m_catchUp(ms);
    m_loop.Advance(ms - std::min(ms, m_loop.Now()));
}

// The script is over (or failed): close what is open, innermost first, so the program ends.
bool ScriptRunner::EndAllDialogs()
{
    bool ended = false;
    std::vector<CWnd*> windows = automation::TopLevelWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        auto* dialog = dynamic_cast<CDialog*>(*it);
        if (dialog != nullptr && (*it)->IsWindowVisible() && !dialog->IsEnding()) {
            dialog->EndDialog(IDCANCEL);
            ended = true;
        }
    }
    return ended;
}

void ScriptRunner::Fail(const Step& step, const std::string& message)
{
    m_err << "wlanutil: script line " << step.line << ": " << message << '\n';
    m_failed = true;
    m_waitUntil.reset();
}

void ScriptRunner::RunStep(const Step& step)
{
    switch (step.kind) {
    case StepKind::Wait:
        m_waitUntil = m_loop.Now() + step.ms;
        return;
    case StepKind::Tab:
        return Tab(step);
    case StepKind::Click:
        return Click(step);
    case StepKind::Choose:
        return Choose(step);
    case StepKind::Type:
        return Type(step);
    case StepKind::File:
        m_files.answers.push_back(CString::FromUtf8(step.text));
        return;
    case StepKind::FileCancel:
        m_files.answers.push_back(std::nullopt);
        return;
    case StepKind::CardRemove:
    case StepKind::CardInsert:
        return Card(step);
    case StepKind::Dump:
        return Dump();
    case StepKind::Shot:
        return Shot(step);
    }
}

CWnd* ScriptRunner::Topmost(const Step& step)
{
    std::vector<CWnd*> const windows = VisibleWindows();
    if (windows.empty()) {
        Fail(step, "no window is open");
        return nullptr;
    }
    return windows.back();
}

std::optional<ScriptRunner::Found> ScriptRunner::Find(const Step& step, CWnd* window, int id)
{
    for (CWnd* holder : {automation::ActivePage(window), window}) {
        if (holder == nullptr)
            continue;
        for (auto const& state : automation::Controls(holder)) {
            if (state.id == id && state.kind != u"sheet" && state.kind != u"page")
                return Found{holder, state};
        }
    }
    Fail(step, "the window \"" + automation::Caption(window).ToUtf8() + "\" has no control " + std::to_string(id));
    return std::nullopt;
}

void ScriptRunner::WrongKind(const Step& step, const automation::ControlState& state, const char* wanted)
{
    Fail(step, "control " + std::to_string(state.id) + " is a " + state.kind.ToUtf8() + ", not " + wanted);
}

void ScriptRunner::Tab(const Step& step)
{
    CWnd* const window = Topmost(step);
    if (window == nullptr)
        return;
    CPropertySheet* const sheet = automation::FindSheet(window);
    if (sheet == nullptr)
        return Fail(step, "the window \"" + automation::Caption(window).ToUtf8() + "\" has no tabs");
    if (step.number >= sheet->GetPageCount())
        return Fail(step,
                    "there is no tab " + std::to_string(step.number) + " (" + std::to_string(sheet->GetPageCount()) +
                        " tabs)");
    automation::SelectTab(window, step.number);
}

void ScriptRunner::Click(const Step& step)
{
    CWnd* const window = Topmost(step);
    if (window == nullptr)
        return;
    if (step.number == kCaptionOk)
        return ClickCaptionOk(step, window);
    // A disabled or hidden button ignores the click, as it would the user's.
    if (auto const found = Find(step, window, step.number))
        automation::Click(found->holder, step.number);
}

void ScriptRunner::ClickCaptionOk(const Step& step, CWnd* window)
{
    if ((window->GetExStyle() & WS_EX_CAPTIONOKBTN) == 0 && (window->GetStyle() & WS_SYSMENU) == 0)
        return Fail(step, "the window \"" + automation::Caption(window).ToUtf8() + "\" has no caption button");
    automation::CloseWindow(window);
}

void ScriptRunner::Choose(const Step& step)
{
    CWnd* const window = Topmost(step);
    auto const found = window ? Find(step, window, step.number) : std::nullopt;
    if (!found)
        return;
    if (found->state.kind != u"combobox")
        return WrongKind(step, found->state, "a combo box");
    if (step.index >= static_cast<int>(found->state.items.size()))
        return Fail(step, "combo box " + std::to_string(step.number) + " has no entry " + std::to_string(step.index));
    automation::ChooseComboIndex(found->holder, step.number, step.index);
}

// A read-only box ignores the typing, as it would the user's.
void ScriptRunner::Type(const Step& step)
{
    CWnd* const window = Topmost(step);
    auto const found = window ? Find(step, window, step.number) : std::nullopt;
    if (!found)
        return;
    if (found->state.kind != u"edit" && found->state.kind != u"combobox")
        return WrongKind(step, found->state, "an edit box");
    automation::TypeText(found->holder, step.number, CString::FromUtf8(step.text));
}

void ScriptRunner::Card(const Step& step)
{
    auto const& action = step.kind == StepKind::CardRemove ? m_card.remove : m_card.insert;
    if (!action)
        return Fail(step, "only the simulated card hosted in this process can be taken out or put back");
    action();
}

bool ScriptRunner::MainDialogEnded() const
{
    if (m_afterExit)
        return true;
    auto const* dialog = dynamic_cast<const CDialog*>(AfxGetMainWnd());
    return dialog == nullptr || dialog->GetSafeHwnd() == nullptr || dialog->IsEnding();
}

void ScriptRunner::Dump()
{
    DumpInput input;
    input.timeMs = m_loop.Now();
    input.windows = VisibleWindows();
    input.messageBoxes = m_prompts.Take();
    input.exited = MainDialogEnded();
    m_out << DumpJson(input) << std::endl;
}

void ScriptRunner::Shot(const Step& step)
{
    CWnd* const window = Topmost(step);
    if (window != nullptr && !automation::SavePng(window, step.text))
        Fail(step, "cannot write the picture \"" + step.text + "\"");
}

} // namespace wlanutil
