#include "pages/CProfileDlg.h"

#include "adapter/CCardAdapter.h"
#include "platform/framework/ComboBox.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/Edit.h"
#include "platform/framework/Resources.h"
#include "platform/ndis/DriverParameters.h"
#include "resources/StringTableIds.h"

using namespace resources::configuration_template141;

namespace {

constexpr int MAX_NAME_CHARS = 32;
// Bit 0 of GetNetworkType's result: the driver has no access-point role to ask about.
constexpr int ROLE_QUERY_FAILED = 0x1;
constexpr int ACCESS_POINT_ITEM = 2;

constexpr int AUTH_AUTOMATIC = 2;
constexpr int RATE_AUTOMATIC = 0;

} // namespace

CProfileDlg::CProfileDlg() : CDialog(IDD)
{}

CProfileDlg::~CProfileDlg() = default;

BEGIN_MESSAGE_MAP(CProfileDlg, CDialog)
ON_CBN_SELCHANGE(IDC_NETWORK_TYPE, OnNetworkTypeChange)
ON_BN_CLICKED(IDC_APPLY, OnApply)
END_MESSAGE_MAP()

void CProfileDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PROFILE_NAME, m_strProfileName);
    DDX_Text(pDX, IDC_SSID, m_strSsid);
    DDX_CBIndex(pDX, IDC_NETWORK_TYPE, m_nNetworkType);
    DDX_CBIndex(pDX, IDC_CHANNEL, m_nChannelIndex);
    DDX_CBIndex(pDX, IDC_DESIRED_RATE, m_nDesiredRate);
    DDX_Check(pDX, IDC_HIDDEN_SSID, m_bHiddenSsid);
}

BOOL CProfileDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_nMode == MODE_NEW) {
        SetWindowText(u"Profile editing");
        SetDlgItemText(IDC_APPLY, u"Save");
    }
    if (m_nNetworkType == NETWORK_ACCESS_POINT)
        ShowApplyState();
    else
        ShowControl(IDC_HIDDEN_SSID, FALSE);
    static_cast<CEdit*>(GetDlgItem(IDC_PROFILE_NAME))->LimitText(MAX_NAME_CHARS);
    static_cast<CEdit*>(GetDlgItem(IDC_SSID))->LimitText(MAX_NAME_CHARS);
    FillLists();
    ApplyMode();
    if (m_nMode != MODE_RESTRICTED)
        EnableByNetworkType();
    UpdateData(FALSE);
    if (m_nMode != MODE_RESTRICTED)
        EnableControl(IDC_CHANNEL, m_nNetworkType != NETWORK_INFRASTRUCTURE);
    return TRUE;
}

// An access point needs an SSID: without one, "Apply" waits. The member counts, not what has been typed.
void CProfileDlg::ShowApplyState()
{
    if (m_strSsid.IsEmpty()) {
        EnableControl(IDC_APPLY, FALSE);
    } else {
        EnableControl(IDC_APPLY, TRUE);
        ShowControl(IDC_HIDDEN_SSID, TRUE);
    }
}

// A driver that cannot be asked for its access-point role cannot be made one either.
void CProfileDlg::FillLists()
{
    FillList(IDC_NETWORK_TYPE, resources::IDS_NETWORK_TYPES);
    if (m_pAdapter != nullptr) {
        int scratch = 0;
        if (m_pAdapter->GetNetworkType(&scratch) & ROLE_QUERY_FAILED)
            static_cast<CComboBox*>(GetDlgItem(IDC_NETWORK_TYPE))->DeleteString(ACCESS_POINT_ITEM);
    }
    FillList(IDC_DESIRED_RATE, resources::IDS_DESIRED_RATES);
    auto* channels = static_cast<CComboBox*>(GetDlgItem(IDC_CHANNEL));
    for (int channel = m_nLowChannel; channel <= m_nHighChannel; ++channel) {
        CString text;
        text.Format(u"%d", channel);
        channels->AddString(text);
    }
}

// The list's items are the pieces of the string before each line feed.
void CProfileDlg::FillList(int id, UINT stringId)
{
    auto* list = static_cast<CComboBox*>(GetDlgItem(id));
    CString items;
    AfxLoadString(stringId, items);
    int start = 0;
    for (int end = items.Find(u'\n'); end >= 0; end = items.Find(u'\n', start)) {
        list->AddString(items.Mid(start, end - start));
        start = end + 1;
    }
}

void CProfileDlg::ApplyMode()
{
    switch (m_nMode) {
    case MODE_NEW:
        EnableControl(IDC_PROFILE_NAME, TRUE);
        if (m_strProfileName.IsEmpty())
            m_strProfileName = u"Profile1";
        break;
    case MODE_RESTRICTED:
        EnableControl(IDC_PROFILE_NAME, TRUE);
        static_cast<CEdit*>(GetDlgItem(IDC_SSID))->SetReadOnly(TRUE);
        EnableControl(IDC_NETWORK_TYPE, FALSE);
        EnableControl(IDC_CHANNEL, FALSE);
        m_nDesiredRate = RATE_AUTOMATIC;
        break;
    case MODE_REREAD:
        LoadCurrentSetting();
        break;
    default:
        EnableControl(IDC_PROFILE_NAME, TRUE);
        LoadCurrentSetting();
        break;
    }
}

// A failed query leaves its member as it was; the channel index still becomes the channel less one.
void CProfileDlg::LoadCurrentSetting()
{
    if (m_pAdapter == nullptr)
        return;
    m_pAdapter->GetDesiredRate(&m_nDesiredRate);
    if (m_strSsid.IsEmpty() || m_nMode == MODE_REREAD) {
        m_pAdapter->GetSsid(&m_strSsid);
        if (m_strSsid.IsEmpty())
            m_pAdapter->ReadParameter(CString(ndis::parameter::SSID), &m_strSsid, FALSE);
    }
    m_pAdapter->GetNetworkType(&m_nNetworkType);
    NDIS_802_11_CONFIGURATION config{};
    m_pAdapter->GetChannel(&config, &m_nChannelIndex);
    m_nChannelIndex -= 1;
    m_strProfileName.Empty();
    EnableControl(IDC_PROFILE_NAME, FALSE);
}

void CProfileDlg::EnableByNetworkType()
{
    switch (m_nNetworkType) {
    case NETWORK_INFRASTRUCTURE:
        EnableControl(IDC_APPLY, TRUE);
        EnableControl(IDC_CHANNEL, FALSE);
        ShowControl(IDC_HIDDEN_SSID, FALSE);
        break;
    case NETWORK_ACCESS_POINT:
        EnableControl(IDC_APPLY, !m_strSsid.IsEmpty());
        EnableControl(IDC_CHANNEL, TRUE);
        ShowControl(IDC_HIDDEN_SSID, TRUE);
        break;
    default:
        EnableControl(IDC_APPLY, TRUE);
        EnableControl(IDC_CHANNEL, TRUE);
        break;
    }
}

void CProfileDlg::OnNetworkTypeChange()
{
    int const selection = static_cast<CComboBox*>(GetDlgItem(IDC_NETWORK_TYPE))->GetCurSel();
    switch (selection) {
    case NETWORK_INFRASTRUCTURE:
        EnableControl(IDC_APPLY, TRUE);
        ShowControl(IDC_HIDDEN_SSID, FALSE);
        EnableControl(IDC_CHANNEL, FALSE);
        break;
    case NETWORK_AD_HOC:
        EnableControl(IDC_APPLY, TRUE);
        ShowControl(IDC_HIDDEN_SSID, FALSE);
        EnableControl(IDC_CHANNEL, TRUE);
        break;
    case NETWORK_ACCESS_POINT:
        EnableControl(IDC_APPLY, !m_strSsid.IsEmpty());
        ShowControl(IDC_HIDDEN_SSID, TRUE);
        EnableControl(IDC_CHANNEL, TRUE);
        break;
    default:
        break;
    }
}

// The lists are not read back: the card always gets an infrastructure setting with automatic
// authentication and rate, WEP off and the SSID as loaded. The SSID goes last, once the rest is in place.
// SetSsid reports its own failure; the other results are not looked at.
void CProfileDlg::OnApply()
{
    if (m_pAdapter == nullptr)
        return;
    m_pAdapter->SetNetworkType(NETWORK_INFRASTRUCTURE);
    m_pAdapter->SetAuthMode(AUTH_AUTOMATIC);
    m_pAdapter->SetDesiredRate(RATE_AUTOMATIC);
    m_pAdapter->EnableWep(FALSE);
    m_pAdapter->SetSsid(m_strSsid, TRUE);
}

void CProfileDlg::EnableControl(int id, BOOL enable)
{
    GetDlgItem(id)->EnableWindow(enable);
}

void CProfileDlg::ShowControl(int id, BOOL show)
{
    GetDlgItem(id)->ShowWindow(show ? SW_SHOW : SW_HIDE);
}
