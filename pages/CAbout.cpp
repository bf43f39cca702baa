#include "pages/CAbout.h"

#include "adapter/CCardAdapter.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/Resources.h"
#include "platform/win/Shell.h"
#include "readings/VersionReading.h"
#include "resources/StringTableIds.h"

using namespace resources::about_template129;

namespace {

// The shell keeps its own error interface out of the way: a link that cannot be opened is not reported.
constexpr ULONG SEE_MASK_FLAG_NO_UI = 0x00000400;
constexpr int SHOW_LINK = 11;

} // namespace

CAbout::CAbout() : CUtilityPage(IDD)
{}

CAbout::~CAbout() = default;

BEGIN_MESSAGE_MAP(CAbout, CUtilityPage)
ON_BN_CLICKED(IDC_WEB_LINK, OnWebLink)
ON_BN_CLICKED(IDC_MAIL_LINK, OnMailLink)
END_MESSAGE_MAP()

void CAbout::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DRIVER_VERSION, m_strDriverVersion);
    DDX_Text(pDX, IDC_UTILITY_VERSION, m_strUtilityVersion);
}

// The utility's version keeps the line feed of its string resource; the static text ends its line there.
BOOL CAbout::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    AfxLoadString(resources::IDS_UTILITY_VERSION, m_strUtilityVersion);
    ShowDriverVersion();
    UpdateData(FALSE);
    return TRUE;
}

void CAbout::ShowDriverVersion()
{
    if (m_pAdapter == nullptr) {
        m_strDriverVersion = u"N/A";
        UpdateData(FALSE);
        return;
    }
    readings::ReadDriverVersion(*m_pAdapter, m_strDriverVersion);
    UpdateData(FALSE);
}

void CAbout::OpenLink(LPCTSTR target)
{
    SHELLEXECUTEINFO info;
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.lpVerb = u"open";
    info.lpFile = target;
    info.lpParameters = nullptr;
    info.lpDirectory = nullptr;
    info.nShow = SHOW_LINK;
    ShellExecuteEx(&info);
}

void CAbout::OnWebLink()
{
    OpenLink(WEB_LINK);
}

void CAbout::OnMailLink()
{
    OpenLink(MAIL_LINK);
}
