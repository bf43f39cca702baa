// A hidden window whose timer lets the embedded card's timed events (scenario events, a survey ending,
// removal and insertion) happen on the user-interface thread, where their device broadcasts may reach
// the dialogs safely.
#pragma once

#include "platform/framework/Dialog.h"

#include <functional>

class CCardPoller : public CDialog {
public:
    static constexpr UINT kTemplateId = 0x7F00;
    static constexpr UINT_PTR kTimerId = 1;
    static constexpr UINT kPeriodMs = 100;

    explicit CCardPoller(std::function<void()> poll);
    ~CCardPoller() override;

    // Registers the poller's template and creates its window, never shown.
    BOOL Start();

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnTimer(UINT_PTR nIDEvent);

    DECLARE_MESSAGE_MAP()

private:
    std::function<void()> m_poll;
};
