#include "engineering/CEEPRomAccess.h"

#include "adapter/CCardAdapter.h"
#include "engineering/EepromWordFile.h"
#include "engineering/HexNumber.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/FileDialog.h"
#include "platform/framework/WaitCursor.h"
#include "platform/win/Paths.h"
#include "platform/win/Prompt.h"
#include "shell/CUtilityDlg.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>

namespace {

constexpr int IDC_READ = 1018;
constexpr int IDC_SET = 1021;
constexpr int IDC_READ_ALL = 1022;
constexpr int IDC_INDEX = 1026;
constexpr int IDC_DATA = 1027;
constexpr int IDC_OUTPUT = 1028;
constexpr int IDC_FROM_FILE = 1029;

constexpr const char16_t* READ_FAILED = u"Fail to read";
constexpr const char16_t* WRITE_FAILED = u"Fail to read write";
constexpr const char16_t* SIZE_FAILED = u"Fail to get EEPRom size";
constexpr const char16_t* WORD_SIZE_ERROR = u"Size error, all of the item should be word-size";

constexpr const char16_t* FILE_FILTER = u"Text Files (*.txt) | *.txt | All Files (*.*) | *.* ||";

void ShowFileMessage(const char16_t* format, const CString& path)
{
    CString text;
    text.Format(format, path);
    AfxMessageBox(text);
}

} // namespace

CEEPRomAccess::CEEPRomAccess() : CPropertyPage(IDD) {}

CEEPRomAccess::~CEEPRomAccess() = default;

BEGIN_MESSAGE_MAP(CEEPRomAccess, CPropertyPage)
    ON_BN_CLICKED(IDC_READ, OnRead)
    ON_BN_CLICKED(IDC_SET, OnSet)
    ON_BN_CLICKED(IDC_READ_ALL, OnReadAll)
    ON_BN_CLICKED(IDC_FROM_FILE, OnFromFile)
    ON_WM_DESTROY()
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
    auto const index = static_cast<BYTE>(engineering::ParseHexNumber(m_strIndex.view()));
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
    auto const index = static_cast<BYTE>(engineering::ParseHexNumber(m_strIndex.view()));
    auto const value = static_cast<WORD>(engineering::ParseHexNumber(m_strData.view()));
    if (!m_pAdapter->WriteEeprom(index, value))
        AfxMessageBox(WRITE_FAILED);
}

// A dump that fails half way leaves the box as it was: the controls are refreshed only after a full one.
void CEEPRomAccess::OnReadAll()
{
    if (m_pAdapter == nullptr)
        return;
    int const words = QueryWordCount();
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

// The size is in bytes; an odd last byte is not a word. Words past 255 cannot be addressed: rather than
// wrap round to word 0, the page stops there and says so.
int CEEPRomAccess::QueryWordCount()
{
    WORD size = 0;
    if (!m_pAdapter->GetEepromSize(&size)) {
        AfxMessageBox(SIZE_FAILED);
        return -1;
    }
    int const words = size / 2;
    if (words > ADDRESSABLE_WORDS) {
        AfxMessageBox(EEPROM_TOO_LARGE);
        return ADDRESSABLE_WORDS;
    }
    return words;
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

// Only the words the file supplied are written, from word 0: a short file leaves the rest of the EEPROM
// as it was, and a file that could not be read, or held no word, writes nothing.
void CEEPRomAccess::OnFromFile()
{
    CFileDialog dialog(TRUE, u"txt", u"*.txt", OFN_FILEMUSTEXIST, FILE_FILTER, this);
    if (dialog.DoModal() != IDOK)
        return;
    std::array<WORD, WORD_BUFFER_ENTRIES> buffer{};
    CWaitCursor wait;
    int count = 0;
    if (!LoadWordsFromFile(dialog.GetPathName(), buffer, &count) || count == 0)
        return;
    if (m_pAdapter == nullptr)
        return;
    int const words = QueryWordCount();
    if (words < 0)
        return;
    int const written = std::min(count, words);
    if (written < count)
        AfxMessageBox(FormatString(WORDS_NOT_WRITTEN, written, words));
    WriteWords(std::span<const WORD>(buffer).first(static_cast<std::size_t>(written)));
}

BOOL CEEPRomAccess::WriteWords(std::span<const WORD> words)
{
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!m_pAdapter->WriteEeprom(static_cast<BYTE>(i), words[i])) {
            AfxMessageBox(WRITE_FAILED);
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CEEPRomAccess::LoadWordsFromFile(const CString& path, std::span<WORD> buffer, int* count)
{
    *count = 0;
    std::optional<std::filesystem::path> const hostPath = win::MapChosenFilePath(path.view());
    engineering::WordFileLoad load;
    if (hostPath)
        load = engineering::LoadWordFile(*hostPath, buffer);
    switch (load.read) {
    case engineering::WordFileRead::Read:
        break;
    case engineering::WordFileRead::CannotOpen:
        ShowFileMessage(FILE_NOT_OPENED, path);
        return FALSE;
    case engineering::WordFileRead::CannotRead:
        ShowFileMessage(FILE_NOT_READ, path);
        return FALSE;
    case engineering::WordFileRead::NoMemory:
        ShowFileMessage(FILE_NO_MEMORY, path);
        return FALSE;
    case engineering::WordFileRead::TooLarge:
        AfxMessageBox(FILE_TOO_LARGE);
        return FALSE;
    }
    if (load.parse.sizeError)
        AfxMessageBox(WORD_SIZE_ERROR);
    *count = load.parse.count;
    return TRUE;
}

// The page's window goes only when the utility is closing: make sure the main dialog ends as well.
void CEEPRomAccess::OnDestroy()
{
    CPropertyPage::OnDestroy();
    if (m_pMainDlg != nullptr)
        m_pMainDlg->OnOK();
}
