// The EEPROM page: reads and writes the card's configuration EEPROM one 16-bit word at a time through the
// adapter, dumps it, and writes it from a text file of four-hex-digit words ("From file"). Index and data
// are hexadecimal; the index is 8 bits wide, so at most words 0 to 255 are reached.
#pragma once

#include "pages/PageWiring.h"
#include "platform/framework/Edit.h"
#include "platform/framework/PropertyPage.h"
#include "platform/win/CString.h"

#include <span>

class CEEPRomAccess : public CPropertyPage, public CPageWiring {
public:
    enum { IDD = 133 };

    // "From file" reads the file into a buffer of this many words.
    static constexpr int WORD_BUFFER_ENTRIES = 512;
    // The adapter's EEPROM index is one byte.
    static constexpr int ADDRESSABLE_WORDS = 256;
    static constexpr int WORDS_PER_LINE = 4;

    // Messages of the page's own, beyond the system's fixed texts.
    static constexpr const char16_t* WORDS_NOT_WRITTEN =
        u"Only the first %d words of the file are written: the EEPROM takes %d words.";
    static constexpr const char16_t* EEPROM_TOO_LARGE =
        u"The EEPROM reports more than 512 bytes. Only words 0 to 255 can be reached.";
    static constexpr const char16_t* FILE_TOO_LARGE =
        u"The file is larger than 64 KB: it is not an EEPROM word file. Nothing was written.";
    static constexpr const char16_t* FILE_NOT_OPENED = u"The file %s could not be opened.";
    static constexpr const char16_t* FILE_NOT_READ = u"The file %s could not be read.";
    static constexpr const char16_t* FILE_NO_MEMORY = u"There is not enough memory to read the file %s.";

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
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    // The number of words the EEPROM holds, as far as the index reaches; -1 (after a message) when its
    // size cannot be read.
    int QueryWordCount();
    BOOL ReadDump(int words);
    BOOL WriteWords(std::span<const WORD> words);

    CString m_strOutput;
    CString m_strIndex;
    CString m_strData;
    CEdit m_OutputBox;
};
