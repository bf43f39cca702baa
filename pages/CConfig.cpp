#include "pages/CConfig.h"

#include "adapter/CCardAdapter.h"
#include "pages/CProfileDlg.h"
#include "pages/PageHost.h"
#include "platform/framework/DataExchange.h"
#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/CardValues.h"
#include "platform/ndis/DriverParameters.h"
#include "platform/win/CodePage.h"
#include "platform/win/IpHelper.h"
#include "platform/win/Shell.h"

#include <cstring>
#include <memory>
#include <new>

using namespace resources::status_template130;

namespace {

constexpr int CONNECTED = ndis::IntOf(ndis::ConnectStatus::Connected);
constexpr int DISCONNECTED = ndis::IntOf(ndis::ConnectStatus::Disconnected);
constexpr int SCANNING = ndis::IntOf(ndis::ConnectStatus::Scanning);
// A status no driver reports: what a failed connect-status query counts as.
constexpr int STATUS_UNKNOWN = -1;

// Link state codes of the driver that the disconnected refresh acts on: while the card joins or has just
// associated the status field keeps its text; in the lost state the driver still knows the BSSID.
constexpr int LINK_STATE_JOINING = ndis::IntOf(ndis::LinkState::Joining);
constexpr int LINK_STATE_ASSOCIATED = ndis::IntOf(ndis::LinkState::Associated);
constexpr int LINK_STATE_BSSID_KNOWN = ndis::IntOf(ndis::LinkState::Lost);

// An 8-bit text field of an IP helper record; it need not hold its terminating zero.
CString FieldText(const char* field, std::size_t size)
{
    const auto* bytes = reinterpret_cast<const BYTE*>(field);
    std::size_t length = 0;
    while (length < size && bytes[length] != 0)
        ++length;
    return win::Cp1252ToUtf16(std::span<const BYTE>(bytes, length));
}

} // namespace

CConfig::CConfig() : CUtilityPage(IDD)
{}

CConfig::~CConfig() = default;

BEGIN_MESSAGE_MAP(CConfig, CUtilityPage)
ON_WM_TIMER()
ON_BN_CLICKED(IDC_SET_AP, OnSetAp)
ON_BN_CLICKED(IDC_CONFIG, OnConfigButton)
END_MESSAGE_MAP()

void CConfig::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_QUALITY_BAR, m_QualityBar);
    DDX_Control(pDX, IDC_SIGNAL_BAR, m_SignalBar);
    DDX_Text(pDX, IDC_SSID, m_strSsid);
    DDX_Text(pDX, IDC_PROFILE, m_strProfile);
    DDX_Text(pDX, IDC_STATUS, m_strStatus);
    DDX_Text(pDX, IDC_IP, m_strIp);
    DDX_Text(pDX, IDC_MAC, m_strMac);
    DDX_Text(pDX, IDC_SPARE, m_strSpare);
    DDX_Text(pDX, IDC_CHANNEL, m_nChannel);
}

BOOL CConfig::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_strProfile = u"(default)";
    SetDlgItemText(IDC_PROFILE, m_strProfile);
    // The bars are attached to their controls by the data exchange in the base OnInitDialog, so
    // they can take messages only from here on. Setting the range also resets the position, so
    // this has to precede InitialRefresh, which sets the levels.
    ConfigureBar(m_SignalBar);
    ConfigureBar(m_QualityBar);
    CWnd* configButton = GetDlgItem(IDC_CONFIG);
    if (IsEngineering() && configButton != nullptr)
        configButton->ShowWindow(SW_SHOW);
    if (m_pAdapter != nullptr)
        InitialRefresh();
    // Copies the members to the controls through DoDataExchange. The initial "Scanning" status is
    // set in its member only and reaches the screen here.
    UpdateData(FALSE);
    return TRUE;
}

void CConfig::ConfigureBar(CLevelBar& bar)
{
    // With an upper bound of 100 a position is its own percentage: position 60 is labelled "60 %".
    bar.SetRange(0, 100);
    bar.SetStartColor(RGB(175, 238, 238));
    bar.SetEndColor(RGB(0, 0, 255));
    bar.SetTextColor(RGB(255, 255, 255));
    bar.ShowPercent(TRUE);
}

BOOL CConfig::OnSetActive()
{
    SetTimer(LINK_TIMER, LINK_PERIOD);
    SetTimer(ADDRESS_TIMER, ADDRESS_PERIOD);
    SetTimer(DISCONNECTED_TIMER, DISCONNECTED_PERIOD);
    return CPropertyPage::OnSetActive();
}

BOOL CConfig::OnKillActive()
{
    KillTimer(LINK_TIMER);
    KillTimer(ADDRESS_TIMER);
    // ShowLinkConnected may have stopped this timer already; KillTimer then just returns FALSE.
    KillTimer(DISCONNECTED_TIMER);
    return CPropertyPage::OnKillActive();
}

void CConfig::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent) {
    case LINK_TIMER:
        LinkRefresh();
        break;
    case ADDRESS_TIMER:
        AddressRefresh();
        break;
    case DISCONNECTED_TIMER:
        DisconnectedRefresh();
        break;
    default:
        CPropertyPage::OnTimer(nIDEvent);
        break;
    }
}

// The shortcut starts the access-point settings program; whether it exists is not this page's concern.
void CConfig::OnSetAp()
{
    SHELLEXECUTEINFO info;
    info.cbSize = sizeof info;
    // No flags are set, so the shell itself tells the user when the shortcut cannot be opened.
    info.fMask = 0;
    info.lpVerb = u"Open";
    info.lpFile = SET_AP_SHORTCUT;
    info.lpParameters = nullptr;
    info.lpDirectory = nullptr;
    info.nShow = 0;
    ShellExecuteEx(&info);
}

// The "Config" button stays hidden unless the utility runs in engineering mode.
BOOL CConfig::IsEngineering() const
{
    return m_pHost != nullptr && m_pHost->IsEngineering();
}

// Engineering mode: the Configuration dialog on the current setting.
void CConfig::OnConfigButton()
{
    // IsEngineering is true only with a host present, so m_pHost can be dereferenced on that
    // branch without a test of its own.
    CProfileDlg* profile = IsEngineering() ? m_pHost->GetProfileDlg() : nullptr;
    if (profile == nullptr)
        return;
    // Set before DoModal because the dialog reads its mode in OnInitDialog.
    profile->m_nMode = CProfileDlg::MODE_EDIT;
    profile->DoModal();
}

// ---- Station type -------------------------------------------------------------------------------------

CString CConfig::StationTypeText(int networkType)
{
    return readings::StationTypeText(networkType);
}

CString CConfig::AccessPointModeText(DWORD mode)
{
    return readings::AccessPointModeText(mode);
}

void CConfig::ShowTimerStationType()
{
    // Passes only the network type, so a timer refresh leaves the other parts of m_StationType as
    // the initial read left them.
    m_pAdapter->GetNetworkType(&m_StationType.networkType);
    SetDlgItemText(IDC_TYPE, StationTypeText(m_StationType.networkType));
}

// ---- Shared steps ---------------------------------------------------------------------------------------

void CConfig::ShowChannel()
{
    m_pAdapter->GetChannel(&m_ChannelConfig, &m_nChannel);
    // The TRUE asks for signed text, so a negative channel keeps its minus sign despite the cast.
    SetDlgItemInt(IDC_CHANNEL, static_cast<UINT>(m_nChannel), TRUE);
}

// The driver reports no SSID while it is not associated; the configured one is shown instead.
void CConfig::RefreshSsid()
{
    m_pAdapter->GetSsid(&m_strSsid);
    if (m_strSsid.IsEmpty())
        m_pAdapter->ReadParameter(CString(ndis::parameter::SSID), &m_strSsid, FALSE);
    SetDlgItemText(IDC_SSID, m_strSsid);
}

void CConfig::ReadStoredSsid()
{
    m_pAdapter->ReadParameter(CString(ndis::parameter::SSID), &m_strSsid, FALSE);
}

// ---- Initial refresh ------------------------------------------------------------------------------------

// The page reads the link as every front end does, with the IP address between the card's own figures and the
// link; what it shows then follows the connect status.
void CConfig::InitialRefresh()
{
    readings::LinkReading link;
    readings::ReadLinkIdentity(*m_pAdapter, link);
    m_strMac = link.mac;
    SetDlgItemText(IDC_MAC, m_strMac);
    m_StationType = link.stationType;
    SetDlgItemText(IDC_TYPE, link.typeText);
    AddressRefresh();
    readings::ReadLinkState(*m_pAdapter, link);
    m_strSsid = link.ssid;
    SetDlgItemText(IDC_SSID, m_strSsid);
    m_strBssid = link.bssid;
    ShowInitialConnection(link);
    if (link.channel)
        m_nChannel = *link.channel;
    SetDlgItemInt(IDC_CHANNEL, static_cast<UINT>(m_nChannel), TRUE);
}

void CConfig::ShowInitialConnection(const readings::LinkReading& link)
{
    switch (link.status) {
    case CONNECTED:
        ShowConnected(link);
        break;
    case DISCONNECTED:
        m_bDisconnectShown = 0;
        DisconnectedDisplay();
        break;
    case SCANNING:
        m_strStatus = u"Scanning";
        break;
    default:
        break;
    }
}

void CConfig::ShowConnected(const readings::LinkReading& link)
{
    m_strStatus.Format(u"Connected: %s", m_strBssid);
    SetDlgItemText(IDC_STATUS, m_strStatus);
    SetDlgItemText(IDC_TX_RATE, link.rate);
    m_nSignal = link.signalPercent.value_or(m_nSignal);
    m_SignalBar.SetPos(m_nSignal);
    m_nQuality = link.quality.value_or(m_nQuality);
    m_QualityBar.SetPos(m_nQuality);
}

// ---- Link refresh (timer 254) ---------------------------------------------------------------------------

void CConfig::LinkRefresh()
{
    if (m_pAdapter == nullptr)
        return;
    ShowTimerStationType();
    ShowChannel();
    RefreshSsid();
    int status = STATUS_UNKNOWN;
    // A failed query is not taken for a lost link: the last connection display stays until a later
    // tick gets an answer.
    if (!m_pAdapter->GetConnectStatus(&status))
        return;
    // Scanning and unlisted values match neither branch and leave the status text and the bars
    // alone.
    if (status == CONNECTED)
        ShowLinkConnected();
    else if (status == DISCONNECTED)
        DisconnectedDisplay();
}

void CConfig::ShowLinkConnected()
{
    m_bDisconnectShown = 0;
    // Left running, this timer would call DisconnectedRefresh, which blanks the transmit rate and
    // writes its own text over "Connected".
    KillTimer(DISCONNECTED_TIMER);
    CString rate;
    m_pAdapter->GetLinkSpeedText(&rate);
    SetDlgItemText(IDC_TX_RATE, rate);
    // The bar shows the measured percent itself, as the initial refresh does.
    m_pAdapter->GetSignalStrength(&m_nSignal);
    m_SignalBar.SetPos(m_nSignal);
    // Read on each connected tick, not just when empty as in ShowConnected, so that a change of
    // access point can show up while the link stays up.
    m_pAdapter->GetBssidText(&m_strBssid);
    m_strStatus.Format(u"Connected: %s", m_strBssid);
    SetDlgItemText(IDC_STATUS, m_strStatus);
    m_pAdapter->GetLinkQuality(&m_nQuality);
    m_QualityBar.SetPos(m_nQuality);
}

// ---- Disconnected display and refresh (timer 256) -------------------------------------------------------

// Entered once per disconnection; a connected link refresh arms it again.
void CConfig::DisconnectedDisplay()
{
    if (m_bDisconnectShown == 1)
        return;
    m_bDisconnectShown = 1;
    m_strStatus = u"Disconnected";
    SetDlgItemText(IDC_STATUS, m_strStatus);
    m_nSignal = 0;
    m_nQuality = 0;
    m_SignalBar.SetPos(0);
    m_QualityBar.SetPos(0);
    // An empty BSSID makes ShowLinkStateText ask again even if m_bBssidSeen is still set from
    // before.
    m_strBssid.Empty();
    ReadStoredSsid();
    SetDlgItemText(IDC_SSID, m_strSsid);
    // Restarts the timer that ShowLinkConnected stopped. If it is still running, the same id
    // replaces it and no second timer is added.
    SetTimer(DISCONNECTED_TIMER, DISCONNECTED_PERIOD);
}

void CConfig::DisconnectedRefresh()
{
    if (m_pAdapter == nullptr)
        return;
    m_strStatus.Empty();
    int linkState = 0;
    m_pAdapter->GetLinkState(&m_strStatus, &linkState);
    ShowTimerStationType();
    RefreshSsid();
    ShowChannel();
    SetDlgItemText(IDC_TX_RATE, u"");
    // While the card joins or authenticates, the status field keeps what it showed.
    if (linkState == LINK_STATE_JOINING || linkState == LINK_STATE_ASSOCIATED)
        return;
    ShowLinkStateText(linkState);
}

// In state 8 the driver knows the access point it tries; its BSSID is asked once per stay in that state.
void CConfig::ShowLinkStateText(int linkState)
{
    if (linkState == LINK_STATE_BSSID_KNOWN) {
        if (!m_bBssidSeen) {
            m_pAdapter->GetBssidText(&m_strBssid);
            m_bBssidSeen = 1;
        }
        // m_bBssidSeen records that the question was asked, not that it was answered, so an empty
        // BSSID is asked for again on each refresh in this state.
        if (m_strBssid.IsEmpty())
            m_pAdapter->GetBssidText(&m_strBssid);
        // Replaces whatever text GetLinkState supplied.
        m_strStatus.Format(u"Disconnected. BSSID: %s", m_strBssid);
    } else {
        // Any other state that gets this far makes the next state 8 ask for the BSSID afresh.
        m_bBssidSeen = 0;
    }
    if (m_strStatus.IsEmpty())
        m_strStatus = u"Disconnected";
    SetDlgItemText(IDC_STATUS, m_strStatus);
}

// ---- Address refresh (timer 255) ------------------------------------------------------------------------

void CConfig::AddressRefresh()
{
    if (m_pAdapter == nullptr)
        return;
    m_pAdapter->GetMacAddressText(&m_strMac);
    SetDlgItemText(IDC_MAC, m_strMac);
    ShowAddressOf(m_strAdapterName);
}

// The IP address of the adapter's own record; without one the field keeps what it shows.
void CConfig::ShowAddressOf(const CString& adapterName)
{
    ULONG size = 0;
    // The call without a buffer is a size probe: ERROR_BUFFER_OVERFLOW is the expected answer and
    // size then holds the bytes needed. Any other result, such as no adapters at all, ends the
    // search.
    if (GetAdaptersInfo(nullptr, &size) != ERROR_BUFFER_OVERFLOW)
        return;
    std::unique_ptr<std::byte[]> buffer(new (std::nothrow) std::byte[size]);
    if (!buffer)
        return;
    auto* first = reinterpret_cast<IP_ADAPTER_INFO*>(buffer.get());
    // The list can grow between the two calls. The second then fails and the field keeps its text
    // until the next address tick.
    if (GetAdaptersInfo(first, &size) != static_cast<ULONG>(ERROR_SUCCESS))
        return;
    // The records are linked inside buffer, so they are valid only until this method returns; the
    // address is copied into m_strIp.
    for (const IP_ADAPTER_INFO* record = first; record != nullptr; record = record->Next) {
        if (FieldText(record->AdapterName, sizeof record->AdapterName) == adapterName) {
            // This is the first entry of the record's address list; further addresses of the
            // adapter are not looked at.
            const IP_ADDRESS_STRING& address = record->IpAddressList.IpAddress;
            m_strIp = FieldText(address.String, sizeof address.String);
            SetDlgItemText(IDC_IP, m_strIp);
            return;
        }
    }
}
