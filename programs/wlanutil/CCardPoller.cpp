#include "programs/wlanutil/CCardPoller.h"

#include "platform/framework/DialogTemplate.h"

BEGIN_MESSAGE_MAP(CCardPoller, CDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

CCardPoller::CCardPoller(std::function<void()> poll) : CDialog(kTemplateId), m_poll(std::move(poll))
{}

CCardPoller::~CCardPoller()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CCardPoller::Start()
{
    fw::DialogTemplate t;
    t.id = kTemplateId;
    t.style = WS_POPUP;
    fw::RegisterDialogTemplate(std::move(t));
    return Create(kTemplateId);
}

BOOL CCardPoller::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetTimer(kTimerId, kPeriodMs);
    return TRUE;
}

void CCardPoller::OnTimer(UINT_PTR nIDEvent)
{
    if (m_poll)
        m_poll();
    CDialog::OnTimer(nIDEvent);
}
