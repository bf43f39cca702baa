// The utility's application object as this program composes it: the card's poller lives alongside the
// main dialog while it runs.
#pragma once

#include "platform/win/CString.h"
#include "shell/CUtilityApp.h"

#include <functional>

class CProgramApp : public CUtilityApp {
public:
    CProgramApp();
    ~CProgramApp() override;

    BOOL InitInstance() override;

    // Called on the user-interface thread every CCardPoller::kPeriodMs; none: no poller.
    std::function<void()> m_pollCard;
    // Shown in a message box before the main dialog, when not empty.
    CString m_strStartupWarning;
};
