// The utility's application object as this program composes it: the card's poller lives alongside the
// main dialog while it runs.
#pragma once

#include "platform/win/CString.h"
#include "programs/wlanutil/CCardPoller.h"
#include "shell/CUtilityApp.h"

#include <functional>

class CProgramApp : public CUtilityApp {
public:
    CProgramApp();
    ~CProgramApp() override;

    BOOL InitInstance() override;

    // Called on the user-interface thread when the card has something due (see CCardPoller); none: no
    // poller.
    CCardPoller::Poll m_pollCard;
    // Shown in a message box before the main dialog, when not empty.
    CString m_strStartupWarning;
};
