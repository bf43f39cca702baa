#include "engineering/CRegisterPage.h"

#include "platform/base/HexNumber.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/WaitCursor.h"
#include "platform/win/Prompt.h"
#include "resources/BbcrTemplate131Ids.h"
#include "resources/McrTemplate132Ids.h"

// One message map serves both register pages, so their templates give the buttons the same identifiers.
using resources::bbcr_template131::IDC_READ;
using resources::bbcr_template131::IDC_READ_ALL;
using resources::bbcr_template131::IDC_SET;
static_assert(IDC_READ == resources::mcr_template132::IDC_READ && IDC_SET == resources::mcr_template132::IDC_SET &&
              IDC_READ_ALL == resources::mcr_template132::IDC_READ_ALL);

namespace {

constexpr const char16_t* READ_FAILED = u"Fail to read";

} // namespace

CRegisterPage::CRegisterPage(const RegisterPageLayout& layout) : CUtilityPage(layout.templateId), m_Layout(layout)
{}

BEGIN_MESSAGE_MAP(CRegisterPage, CUtilityPage)
ON_BN_CLICKED(IDC_READ, OnRead)
ON_BN_CLICKED(IDC_SET, OnSet)
ON_BN_CLICKED(IDC_READ_ALL, OnReadAll)
END_MESSAGE_MAP()

void CRegisterPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, m_Layout.outputBox, m_OutputBox);
    if (m_Layout.decimalIndex)
        DDX_Text(pDX, m_Layout.indexBox, m_nIndex);
    else
        DDX_Text(pDX, m_Layout.indexBox, m_strIndex);
    DDX_Text(pDX, m_Layout.dataBox, m_strData);
    DDX_Text(pDX, m_Layout.outputBox, m_strOutput);
}

// A decimal index that is not a whole number has been refused with the framework's message; the read goes
// on with the last index accepted.
DWORD CRegisterPage::Index() const
{
    return m_Layout.decimalIndex ? static_cast<DWORD>(m_nIndex) : base::ParseHexNumber(m_strIndex.view());
}

void CRegisterPage::OnRead()
{
    UpdateData(TRUE);
    if (m_pAdapter == nullptr)
        return;
    DWORD value = 0;
    if (!ReadRegister(Index(), &value)) {
        AfxMessageBox(READ_FAILED);
        return;
    }
    m_strData.Format(m_Layout.dataFormat, value);
    UpdateData(FALSE);
}

void CRegisterPage::OnSet()
{
    UpdateData(TRUE);
    if (m_pAdapter == nullptr)
        return;
    WriteRegister(Index(), base::ParseHexNumber(m_strData.view()));
}

// A dump that fails half way leaves the box as it was: the controls are refreshed only after a full one.
void CRegisterPage::OnReadAll()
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

BOOL CRegisterPage::ReadDump()
{
    for (DWORD index = 0; index < m_Layout.dumpEnd; index += m_Layout.dumpStep) {
        DWORD value = 0;
        if (!ReadRegister(index, &value)) {
            AfxMessageBox(READ_FAILED);
            return FALSE;
        }
        DWORD const column = index / m_Layout.dumpStep % m_Layout.perLine;
        CString text;
        if (column == 0) {
            if (index != 0)
                m_strOutput += m_Layout.breakBeforeLabel;
            text.Format(m_Layout.lineLabel, index);
            m_strOutput += text;
        }
        text.Format(column == m_Layout.perLine - 1 ? m_Layout.lastValueFormat : m_Layout.valueFormat, value);
        m_strOutput += text;
    }
    return TRUE;
}
