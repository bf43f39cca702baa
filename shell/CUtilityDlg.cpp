#include "shell/CUtilityDlg.h"

#include "platform/framework/DataExchange.h"
#include "platform/win/DeviceNotify.h"
#include "shell/ActiveDrivers.h"

#include <new>

using namespace resources::utility_template102;

namespace {

// The sheet is a plain visible child of the dialog, without extended styles.
constexpr DWORD kSheetStyle = WS_CHILD | WS_VISIBLE;
constexpr int kPagesCreatedAtStart = 4;

} // namespace

CUtilityDlg::CUtilityDlg(CWnd* pParent) : CDialog(IDD, pParent)
{}

CUtilityDlg::~CUtilityDlg() = default;

BEGIN_MESSAGE_MAP(CUtilityDlg, CDialog)
ON_BN_CLICKED(IDC_ADAPTER_OK, OnButtonOk)
ON_MESSAGE(WM_DEVICECHANGE, OnDeviceChange)
ON_WM_DESTROY()
END_MESSAGE_MAP()

void CUtilityDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ADAPTER_LIST, m_AdapterList);
}

BOOL CUtilityDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CenterWindow();

    m_pBBCRPage = std::make_unique<CBBCR>();
    m_pMCRPage = std::make_unique<CMCR>();
    m_pEEPRomPage = std::make_unique<CEEPRomAccess>();
    m_pProfileDlg = std::make_unique<CProfileDlg>();

    m_Sheet.AddPage(&m_StatusPage);
    m_Sheet.AddPage(&m_StatisticsPage);
    m_Sheet.AddPage(&m_SurveyPage);
    m_Sheet.AddPage(&m_RadioPage);
    m_Sheet.AddPage(&m_AboutPage);
    // Only an engineering run offers the register and EEPROM pages; their windows wait for their tabs.
    if (m_bEngineering) {
        m_Sheet.AddPage(m_pBBCRPage.get());
        m_Sheet.AddPage(m_pMCRPage.get());
        m_Sheet.AddPage(m_pEEPRomPage.get());
    }

    m_CardDevices = shell::FindCardDeviceNames();

    // A driver that cannot be opened has said so; the empty list below then ends the dialog.
    m_Binding.Open();
    m_Binding.ListAdapters(m_AdapterList);

    int const count = m_AdapterList.GetCount();
    if (count == 0) {
        OnOK();
        return TRUE;
    }
    if (count == 1)
        ContinueWithSelection();
    return TRUE;
}

void CUtilityDlg::OnButtonOk()
{
    ContinueWithSelection();
}

// Once the sheet is up it covers the list and its button: a second choice would pull the adapter out
// from under the pages.
void CUtilityDlg::ContinueWithSelection()
{
    if (m_Sheet.GetSafeHwnd() != nullptr)
        return;
    int const selected = m_AdapterList.GetCurSel();
    if (selected < 0)
        return;
    m_AdapterList.GetLBText(selected, m_strAdapterName);
    CreateAdapter();
    AttachPages();
    CreateSheet();
}

std::unique_ptr<CCardAdapter> CUtilityDlg::MakeAdapter(LPCTSTR adapterName)
{
    return std::unique_ptr<CCardAdapter>(new (std::nothrow) CCardAdapter(adapterName));
}

void CUtilityDlg::CreateAdapter()
{
    m_pAdapter = MakeAdapter(m_strAdapterName);
}

void CUtilityDlg::AttachPages()
{
    CCardAdapter* const adapter = m_pAdapter.get();
    m_StatusPage.Attach(adapter, this);
    m_StatisticsPage.Attach(adapter, this);
    m_SurveyPage.Attach(adapter, this);
    m_RadioPage.Attach(adapter, this);
    m_AboutPage.Attach(adapter, this);
    m_pBBCRPage->Attach(adapter, this);
    m_pMCRPage->Attach(adapter, this);
    m_pEEPRomPage->Attach(adapter, this);
    m_pProfileDlg->Attach(adapter, this);
    m_StatusPage.m_strAdapterName = m_strAdapterName;
}

// Activating the first four pages once creates their windows now, so their timers run from the start;
// the About page's window waits for its tab.
void CUtilityDlg::CreateSheet()
{
    m_Sheet.Create(this, kSheetStyle, 0);
    for (int page = 0; page < kPagesCreatedAtStart; ++page)
        m_Sheet.SetActivePage(page);
    m_Sheet.SetActivePage(0);
}

LRESULT CUtilityDlg::OnDeviceChange(WPARAM wParam, LPARAM lParam)
{
    if (static_cast<UINT>(wParam) != DBT_DEVICEREMOVECOMPLETE)
        return 0;
    win::DeviceBroadcast const broadcast = win::ReadDeviceBroadcast(reinterpret_cast<const void*>(lParam));
    if (broadcast.deviceType != DBT_DEVTYP_PORT)
        return 0;
    if (IsCardGone(broadcast.portName.c_str()))
        OnOK();
    return 0;
}

// Any port device may go, a modem or a serial adapter as well as the card: the utility ends when the
// entry of the card it started with is gone. An entry with the card's driver under another name, left by
// an earlier run or by another driver host on the same store, says nothing about this card. A driver
// that can no longer be reached at all reports its adapter itself as removed.
BOOL CUtilityDlg::IsCardGone(LPCTSTR removedDevice)
{
    if (!m_strAdapterName.IsEmpty() && m_strAdapterName == CString(removedDevice))
        return TRUE;
    if (m_CardDevices.empty())
        return !IsCardDevice(removedDevice) && !IsCardPresent() ? TRUE : FALSE;
    for (const CString& device : m_CardDevices) {
        if (!IsCardDevice(device))
            return TRUE;
    }
    return FALSE;
}

void CUtilityDlg::OnDestroy()
{
    CDialog::OnDestroy();
    m_pAdapter.reset();
    m_Binding.Close();
}

BOOL CUtilityDlg::IsCardDevice(LPCTSTR deviceName)
{
    auto const driverKey = shell::FindDriverKeyOfDevice(CString(deviceName));
    return driverKey && *driverKey == shell::kCardClientDriverKey ? TRUE : FALSE;
}

BOOL CUtilityDlg::IsCardPresent()
{
    return shell::IsCardClientDriverActive() ? TRUE : FALSE;
}
