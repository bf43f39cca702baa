#include "programs/wlanutil/CCardPoller.h"

#include "platform/framework/DialogTemplate.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CCardPoller, CDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

CCardPoller::CCardPoller(Poll poll) : CDialog(kTemplateId), m_poll(std::move(poll))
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
    WaitForNext(m_poll ? m_poll() : std::nullopt);
    return TRUE;
}

void CCardPoller::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerId && m_poll)
        WaitForNext(m_poll());
    CDialog::OnTimer(nIDEvent);
}

// The timer started again with the same identifier replaces the one that fired.
void CCardPoller::WaitForNext(std::optional<std::uint64_t> dueInMs)
{
    const std::uint64_t wait = std::min<std::uint64_t>(dueInMs.value_or(kLongestWaitMs), kLongestWaitMs);
    SetTimer(kTimerId, static_cast<UINT>(std::max<std::uint64_t>(wait, 1)));
}
