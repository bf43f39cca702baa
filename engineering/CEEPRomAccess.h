// The EEPROM page: reads and writes the card's configuration EEPROM one 16-bit word at a time through the
// adapter, dumps it, and writes it from a text file of four-hex-digit words ("From file"). Index and data
// are hexadecimal; the index is 8 bits wide, so at most words 0 to 255 are reached.
#pragma once

#include "adapter/EepromOperations.h"
#include "pages/CUtilityPage.h"
#include "platform/framework/Edit.h"
#include "platform/win/CString.h"
#include "resources/EepromTemplate133Ids.h"

#include <span>

class CEEPRomAccess : public CUtilityPage {
public:
    enum { IDD = resources::eeprom_template133::IDD_EEPROM };

    static constexpr int WORD_BUFFER_ENTRIES = adapter::WORD_BUFFER_ENTRIES;
    static constexpr int ADDRESSABLE_WORDS = adapter::ADDRESSABLE_WORDS;
    static constexpr int WORDS_PER_LINE = 4;

    // Messages of the page's own, beyond the system's fixed texts.
    static constexpr const char16_t* WORDS_NOT_WRITTEN = adapter::WORDS_NOT_WRITTEN;
    static constexpr const char16_t* EEPROM_TOO_LARGE = adapter::EEPROM_TOO_LARGE;
    static constexpr const char16_t* FILE_TOO_LARGE = adapter::FILE_TOO_LARGE;
    static constexpr const char16_t* FILE_NOT_OPENED = adapter::FILE_NOT_OPENED;
    static constexpr const char16_t* FILE_NOT_READ = adapter::FILE_NOT_READ;
    static constexpr const char16_t* FILE_NO_MEMORY = adapter::FILE_NO_MEMORY;

    CEEPRomAccess();
    ~CEEPRomAccess() override;

    // Reads the word file at path into buffer from entry 0 and sets *count to the number of words taken.
    // A token of the wrong size ends the parse with "Size error, all of the item should be word-size".
    // FALSE, after a message, when the file cannot be read; *count is then 0.
    static BOOL LoadWordsFromFile(const CString& path, std::span<WORD> buffer, int* count);

    const CString& GetOutput() const { return m_strOutput; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnRead();
    afx_msg void OnSet();
    afx_msg void OnReadAll();
    afx_msg void OnFromFile();

    DECLARE_MESSAGE_MAP()

private:
    BOOL ReadDump(int words);

    CString m_strOutput;
    CString m_strIndex;
    CString m_strData;
    CEdit m_OutputBox;
};
