// The application object: it runs the main dialog modally and ends when the dialog has closed.
#pragma once

#include "platform/framework/WinApp.h"

class CUtilityApp : public CWinApp {
public:
    CUtilityApp();
    ~CUtilityApp() override;

    BOOL InitInstance() override;

    // The main dialog offers the engineering pages too.
    BOOL m_bEngineering = FALSE;
};
