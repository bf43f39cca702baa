#include "engineering/CMCR.h"

#include "adapter/CCardAdapter.h"
#include "engineering/HexNumber.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/WaitCursor.h"
#include "platform/win/Prompt.h"

namespace {

constexpr int IDC_READ = 1018;
constexpr int IDC_SET = 1021;
constexpr int IDC_READ_ALL = 1022;
constexpr int IDC_ADDRESS = 1023;
constexpr int IDC_DATA = 1024;
constexpr int IDC_OUTPUT = 1025;

constexpr const char16_t* READ_FAILED = u"Fail to read";

} // namespace

CMCR::CMCR() : CUtilityPage(IDD) {}

CMCR::~CMCR() = default;

BEGIN_MESSAGE_MAP(CMCR, CUtilityPage)
    ON_BN_CLICKED(IDC_READ, OnRead)
    ON_BN_CLICKED(IDC_SET, OnSet)
    ON_BN_CLICKED(IDC_READ_ALL, OnReadAll)
END_MESSAGE_MAP()

void CMCR::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_OUTPUT, m_OutputBox);
    DDX_Text(pDX, IDC_ADDRESS, m_strIndex);
    DDX_Text(pDX, IDC_DATA, m_strData);
    DDX_Text(pDX, IDC_OUTPUT, m_strOutput);
}

// The adapter says nothing about a failed MAC register read: the page does.
void CMCR::OnRead()
{
    UpdateData(TRUE);
    if (m_pAdapter == nullptr)
        return;
    DWORD value = 0;
    if (!m_pAdapter->ReadMCR(engineering::ParseHexNumber(m_strIndex.view()), &value)) {
        AfxMessageBox(READ_FAILED);
        return;
    }
    m_strData.Format(u"%08x", value);
    UpdateData(FALSE);
}

// A failed write is not reported.
void CMCR::OnSet()
{
    UpdateData(TRUE);
    if (m_pAdapter == nullptr)
        return;
    DWORD const value = engineering::ParseHexNumber(m_strData.view());
    m_pAdapter->WriteMCR(engineering::ParseHexNumber(m_strIndex.view()), &value);
}

// A dump that fails half way leaves the box as it was: the controls are refreshed only after a full one.
void CMCR::OnReadAll()
{
    if (m_pAdapter == nullptr)
        return;
    int const firstLine = m_OutputBox.GetFirstVisibleLine();
    m_strOutput.Empty();
    {
        CWaitCursor wait;
        if (!ReadDump())
            return;
    }
    UpdateData(FALSE);
    if (firstLine > 0)
        m_OutputBox.LineScroll(firstLine);
}

// Each line begins with its address; the line break comes before the next label, so the dump ends
// with the blank after its last value.
BOOL CMCR::ReadDump()
{
    for (DWORD address = 0; address < DUMP_END; address += REGISTER_BYTES) {
        DWORD value = 0;
        if (!m_pAdapter->ReadMCR(address, &value)) {
            AfxMessageBox(READ_FAILED);
            return FALSE;
        }
        CString text;
        if (address == 0) {
            text.Format(u"%04x: ", address);
            m_strOutput += text;
        } else if (address % LINE_BYTES == 0) {
            text.Format(u"\r\n%04x: ", address);
            m_strOutput += text;
        }
        text.Format(u"%08x ", value);
        m_strOutput += text;
    }
    return TRUE;
}

