// A hidden window whose timer lets the embedded card's timed events (scenario events, a survey ending,
// removal and insertion) happen on the user-interface thread, where their device broadcasts may reach
// the dialogs safely. It wakes when the card's next event is due, not on a fixed beat: an idle utility
// should cost next to nothing.
#pragma once

#include "platform/framework/Dialog.h"

#include <cstdint>
#include <functional>
#include <optional>

class CCardPoller : public CDialog {
public:
    static constexpr UINT kTemplateId = 0x7F00;
    static constexpr UINT_PTR kTimerId = 1;
    // The longest sleep: a request may have given the card something to do (a survey) since it was
    // last asked.
    static constexpr UINT kLongestWaitMs = 1000;

    // poll lets the card's due events happen and says in how many milliseconds the next one falls due
    // (none: nothing is waiting).
    using Poll = std::function<std::optional<std::uint64_t>()>;

    explicit CCardPoller(Poll poll);
    ~CCardPoller() override;

    // Registers the poller's template and creates its window, never shown.
    BOOL Start();

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnTimer(UINT_PTR nIDEvent);

    DECLARE_MESSAGE_MAP()

private:
    void WaitForNext(std::optional<std::uint64_t> dueInMs);

    Poll m_poll;
};
