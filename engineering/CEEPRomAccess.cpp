#include "engineering/CEEPRomAccess.h"

#include "adapter/CCardAdapter.h"
#include "platform/base/HexNumber.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/FileDialog.h"
#include "platform/framework/WaitCursor.h"
#include "platform/win/Prompt.h"

#include <array>

using namespace resources::eeprom_template133;

namespace {

using adapter::READ_FAILED;
using adapter::WRITE_FAILED;

constexpr const char16_t* FILE_FILTER = u"Text Files (*.txt) | *.txt | All Files (*.*) | *.* ||";

} // namespace

CEEPRomAccess::CEEPRomAccess() : CUtilityPage(IDD)
{}

CEEPRomAccess::~CEEPRomAccess() = default;

BEGIN_MESSAGE_MAP(CEEPRomAccess, CUtilityPage)
ON_BN_CLICKED(IDC_READ, OnRead)
ON_BN_CLICKED(IDC_SET, OnSet)
ON_BN_CLICKED(IDC_READ_ALL, OnReadAll)
ON_BN_CLICKED(IDC_FROM_FILE, OnFromFile)
END_MESSAGE_MAP()

void CEEPRomAccess::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_OUTPUT, m_OutputBox);
    DDX_Text(pDX, IDC_OUTPUT, m_strOutput);
    DDX_Text(pDX, IDC_INDEX, m_strIndex);
    DDX_Text(pDX, IDC_DATA, m_strData);
}

void CEEPRomAccess::OnRead()
{
    UpdateData(TRUE);
    if (m_pAdapter == nullptr)
        return;
    auto const index = static_cast<BYTE>(base::ParseHexNumber(m_strIndex.view()));
    WORD value = 0;
    if (!m_pAdapter->ReadEeprom(index, &value)) {
        AfxMessageBox(READ_FAILED);
        return;
    }
    m_strData.Format(u"%04x", value);
    UpdateData(FALSE);
}

void CEEPRomAccess::OnSet()
{
    UpdateData(TRUE);
    if (m_pAdapter == nullptr)
        return;
    auto const index = static_cast<BYTE>(base::ParseHexNumber(m_strIndex.view()));
    auto const value = static_cast<WORD>(base::ParseHexNumber(m_strData.view()));
    if (!m_pAdapter->WriteEeprom(index, value))
        AfxMessageBox(WRITE_FAILED);
}

// A dump that fails half way leaves the box as it was: the controls are refreshed only after a full one.
void CEEPRomAccess::OnReadAll()
{
    if (m_pAdapter == nullptr)
        return;
    int const words = adapter::QueryEepromWordCount(*m_pAdapter);
    if (words < 0)
        return;
    int const firstLine = m_OutputBox.GetFirstVisibleLine();
    m_strOutput.Empty();
    {
        CWaitCursor wait;
        if (!ReadDump(words))
            return;
    }
    UpdateData(FALSE);
    if (firstLine > 0)
        m_OutputBox.LineScroll(firstLine);
}

BOOL CEEPRomAccess::ReadDump(int words)
{
    for (int i = 0; i < words; ++i) {
        WORD value = 0;
        if (!m_pAdapter->ReadEeprom(static_cast<BYTE>(i), &value)) {
            AfxMessageBox(READ_FAILED);
            return FALSE;
        }
        CString text;
        switch (i % WORDS_PER_LINE) {
        case 0:
            text.Format(u"%03x:\t%04x", i, value);
            break;
        case WORDS_PER_LINE - 1:
            text.Format(u"\t%04x\r\n", value);
            break;
        default:
            text.Format(u"\t%04x", value);
            break;
        }
        m_strOutput += text;
    }
    return TRUE;
}

// A file that could not be read, or held no word, writes nothing.
void CEEPRomAccess::OnFromFile()
{
    CFileDialog dialog(TRUE, u"txt", u"*.txt", OFN_FILEMUSTEXIST, FILE_FILTER, this);
    if (dialog.DoModal() != IDOK)
        return;
    std::array<WORD, WORD_BUFFER_ENTRIES> buffer{};
    CWaitCursor wait;
    int count = 0;
    if (!LoadWordsFromFile(dialog.GetPathName(), buffer, &count) || m_pAdapter == nullptr)
        return;
    adapter::WriteLoadedWords(*m_pAdapter, buffer, count);
}

BOOL CEEPRomAccess::LoadWordsFromFile(const CString& path, std::span<WORD> buffer, int* count)
{
    return adapter::LoadWordsFromFile(path, buffer, count);
}
