#include "pages/CScanResult.h"

#include "adapter/CCardAdapter.h"
#include "pages/CProgressMsgDlg.h"
#include "platform/framework/WaitCursor.h"
#include "platform/win/Prompt.h"
#include "readings/SurveyEnd.h"

using namespace resources::site_survey_template135;

namespace {

// Header drag, whole-row selection, activation on one click.
constexpr DWORD NETWORKS_EX_STYLE = 0x70;

// The profiles list offers as many rows as the card keeps profiles.
constexpr int MAX_PROFILES = 32;

constexpr const char16_t* COLUMN_HEADINGS[readings::SURVEY_COLUMNS] = {
    u"SSID", u"BSSID", u"Mode", u"WEP", u"CH", u"Signal", u"Support Rates",
};

} // namespace

CScanResult::CScanResult() : CPropertyPage(IDD), m_ChannelFreq(readings::MakeSurveyChannelTable())
{}

CScanResult::~CScanResult() = default;

BEGIN_MESSAGE_MAP(CScanResult, CPropertyPage)
ON_BN_CLICKED(IDC_RESCAN, OnRescan)
ON_BN_CLICKED(IDC_NEW, OnNewProfile)
ON_BN_CLICKED(IDC_DELETE, OnDeleteProfile)
ON_BN_CLICKED(IDC_EDIT, OnEditProfile)
ON_NOTIFY(NM_DBLCLK, IDC_NETWORKS, OnDblclkNetworks)
END_MESSAGE_MAP()

BOOL CScanResult::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_pNetworkList = static_cast<CListCtrl*>(GetDlgItem(IDC_NETWORKS));
    m_pNetworkList->SetExtendedStyle(NETWORKS_EX_STYLE);
    InsertColumns();
    m_pProfileList = static_cast<CListCtrl*>(GetDlgItem(IDC_PROFILES));
    FillProfileList();
    FillNetworkList();
    return TRUE;
}

void CScanResult::InsertColumns()
{
    for (int column = 0; column < readings::SURVEY_COLUMNS; ++column)
        m_pNetworkList->InsertColumn(column, COLUMN_HEADINGS[column], LVCFMT_LEFT);
}

void CScanResult::FillProfileList()
{
    for (std::size_t i = 0; i < m_ProfileNames.size(); ++i)
        m_pProfileList->InsertItem(static_cast<int>(i), m_ProfileNames[i]);
    const int rows = m_pProfileList->GetItemCount();
    if (rows == 0) {
        GetDlgItem(IDC_EDIT)->EnableWindow(FALSE);
        GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    } else if (rows >= MAX_PROFILES) {
        GetDlgItem(IDC_NEW)->EnableWindow(FALSE);
    }
}

// The scan runs in the driver; the page does not ask the card's own driver when it is done but gives it
// the progress dialog's fixed wait and then reads the list once. A kernel's card says when its scan is
// over, and the dialog stays until then.
void CScanResult::OnRescan()
{
    if (m_pAdapter != nullptr)
        m_pAdapter->StartScan();
    BeginWaitCursor();
    CProgressMsgDlg progress;
    if (m_pAdapter != nullptr && m_pAdapter->IsKernelCard())
        progress.KeepOpenWhile([adapter = m_pAdapter] { return readings::SurveyStillRunning(*adapter); },
                               readings::kSurveyBoundMs);
    progress.DoModal();
    EndWaitCursor();
    if (m_pAdapter != nullptr)
        m_pAdapter->GetBssidList(m_ScanList.data());
    FillNetworkList();
}

void CScanResult::FillNetworkList()
{
    if (m_pNetworkList == nullptr)
        return;
    m_pNetworkList->DeleteAllItems();
    const readings::ScanListBytes list(m_ScanList);
    const DWORD count = readings::ScanListCount(list);
    if (count > ndis::BSSID_LIST_MAX_RECORDS) {
        AfxMessageBox(TOO_MANY_NETWORKS);
        return;
    }
    for (DWORD k = 0; k < count; ++k) {
        const readings::SurveyRow row = readings::FormatSurveyRecord(readings::ScanListRecord(list, k), m_ChannelFreq);
        const int item = m_pNetworkList->InsertItem(static_cast<int>(k), row[readings::COL_SSID]);
        for (int column = readings::COL_BSSID; column < readings::SURVEY_COLUMNS; ++column)
            m_pNetworkList->SetItemText(item, column, row[static_cast<std::size_t>(column)]);
    }
    for (int column = 0; column < readings::SURVEY_COLUMNS; ++column)
        m_pNetworkList->SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
}

// Profiles are not managed on this page.
void CScanResult::OnNewProfile()
{}

void CScanResult::OnDeleteProfile()
{}

void CScanResult::OnEditProfile()
{}

void CScanResult::OnDblclkNetworks(NMHDR*, LRESULT*)
{}
