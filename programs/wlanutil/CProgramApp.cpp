#include "programs/wlanutil/CProgramApp.h"

#include "platform/win/Prompt.h"
#include "programs/wlanutil/CCardPoller.h"

#include <optional>

CProgramApp::CProgramApp() = default;

CProgramApp::~CProgramApp() = default;

BOOL CProgramApp::InitInstance()
{
    if (!m_strStartupWarning.IsEmpty())
        AfxMessageBox(m_strStartupWarning);
    std::optional<CCardPoller> poller;
    if (m_pollCard) {
        poller.emplace(m_pollCard);
        poller->Start();
    }
    return CUtilityApp::InitInstance();
}
