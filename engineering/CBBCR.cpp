#include "engineering/CBBCR.h"

#include "adapter/CCardAdapter.h"
#include "engineering/HexNumber.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/WaitCursor.h"
#include "platform/win/Prompt.h"

namespace {

constexpr int IDC_INDEX = 1016;
constexpr int IDC_DATA = 1017;
constexpr int IDC_READ = 1018;
constexpr int IDC_OUTPUT = 1020;
constexpr int IDC_SET = 1021;
constexpr int IDC_READ_ALL = 1022;

constexpr const char16_t* READ_FAILED = u"Fail to read";

} // namespace

CBBCR::CBBCR() : CUtilityPage(IDD) {}

CBBCR::~CBBCR() = default;

BEGIN_MESSAGE_MAP(CBBCR, CUtilityPage)
    ON_BN_CLICKED(IDC_READ, OnRead)
    ON_BN_CLICKED(IDC_SET, OnSet)
    ON_BN_CLICKED(IDC_READ_ALL, OnReadAll)
END_MESSAGE_MAP()

void CBBCR::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_OUTPUT, m_OutputBox);
    DDX_Text(pDX, IDC_INDEX, m_nIndex);
    DDX_Text(pDX, IDC_DATA, m_strData);
    DDX_Text(pDX, IDC_OUTPUT, m_strOutput);
}

// An index that is not a whole number has been refused with the framework's message; the read goes on
// with the last index accepted.
void CBBCR::OnRead()
{
    UpdateData(TRUE);
    if (m_pAdapter == nullptr)
        return;
    BYTE value = 0;
    if (!m_pAdapter->ReadBBCR(static_cast<BYTE>(m_nIndex), &value)) {
        AfxMessageBox(READ_FAILED);
        return;
    }
    m_strData.Format(u"%02x", value);
    UpdateData(FALSE);
}

// The adapter reports a failed write itself.
void CBBCR::OnSet()
{
    UpdateData(TRUE);
    if (m_pAdapter == nullptr)
        return;
    auto const value = static_cast<BYTE>(engineering::ParseHexNumber(m_strData.view()));
    m_pAdapter->WriteBBCR(static_cast<BYTE>(m_nIndex), value);
}

// A dump that fails half way leaves the box as it was: the controls are refreshed only after a full one.
void CBBCR::OnReadAll()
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

BOOL CBBCR::ReadDump()
{
    for (int index = 0; index < DUMP_REGISTERS; ++index) {
        BYTE value = 0;
        if (!m_pAdapter->ReadBBCR(static_cast<BYTE>(index), &value)) {
            AfxMessageBox(READ_FAILED);
            return FALSE;
        }
        int const column = index % REGISTERS_PER_LINE;
        CString text;
        if (column == 0) {
            text.Format(u"%04d:\t", index);
            m_strOutput += text;
        }
        text.Format(column == REGISTERS_PER_LINE - 1 ? u"%02x\r\n" : u"%02x ", value);
        m_strOutput += text;
    }
    return TRUE;
}

