#include "programs/wlanutil/CProgramApp.h"

#include "programs/wlanutil/CCardPoller.h"

#include <optional>

CProgramApp::CProgramApp() = default;

CProgramApp::~CProgramApp() = default;

BOOL CProgramApp::InitInstance()
{
    std::optional<CCardPoller> poller;
    if (m_pollCard) {
        poller.emplace(m_pollCard);
        poller->Start();
    }
    return CUtilityApp::InitInstance();
}
