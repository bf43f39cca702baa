#include "shell/CUtilityApp.h"

#include "shell/CUtilityDlg.h"

CUtilityApp::CUtilityApp() = default;

CUtilityApp::~CUtilityApp() = default;

// The dialog's result does not matter: whichever way it closed, the utility is done.
BOOL CUtilityApp::InitInstance()
{
    CUtilityDlg dlg;
    dlg.SetEngineering(m_bEngineering);
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
