#include "pages/CProgressMsgDlg.h"

#include "platform/framework/DataExchange.h"

#include <algorithm>

using namespace resources::progress_template139;

CProgressMsgDlg::CProgressMsgDlg(CWnd* pParent) : CDialog(IDD, pParent)
{}

CProgressMsgDlg::~CProgressMsgDlg() = default;

BEGIN_MESSAGE_MAP(CProgressMsgDlg, CDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

void CProgressMsgDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PROGRESS_TEXT, m_strMessage);
    DDX_Control(pDX, IDC_PROGRESS_BAR, m_Progress);
}

BOOL CProgressMsgDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetTimer(kTimerId, kTickMs);
    m_Progress.SetRange(0, 100);
    return TRUE;
}

void CProgressMsgDlg::KeepOpenWhile(std::function<bool()> busy, UINT boundMs)
{
    m_busy = std::move(busy);
    m_nBoundMs = std::max(boundMs, kTotalMs);
}

// Every tick counts, whichever timer sent it; the bar shows the share of the wait already over, so it
// never reaches 100.
void CProgressMsgDlg::OnTimer(UINT_PTR nIDEvent)
{
    m_Progress.SetPos(static_cast<int>(m_nElapsed * 100u / (m_busy ? m_nBoundMs : kTotalMs)));
    m_nElapsed += kTickMs;
    if (m_nElapsed >= m_nBoundMs || (m_nElapsed >= kTotalMs && !(m_busy && m_busy())))
        OnOK();
    CDialog::OnTimer(nIDEvent);
}

void CProgressMsgDlg::OnDestroy()
{
    CDialog::OnDestroy();
    KillTimer(kTimerId);
}
