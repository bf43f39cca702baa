// The EEPROM page's operations that need no window: the word count the page works on, writing words
// and loading a word file, each reporting its failures with the page's messages. The command-line tool
// calls them as the page does.
#pragma once

#include "platform/win/CString.h"
#include "platform/win/WinTypes.h"

#include <span>

class CWlanAdapter;

namespace adapter {

// "From file" reads the file into a buffer of this many words.
constexpr int WORD_BUFFER_ENTRIES = 512;
// The adapter's EEPROM index is one byte.
constexpr int ADDRESSABLE_WORDS = 256;

constexpr const char16_t* READ_FAILED = u"Fail to read";
constexpr const char16_t* WRITE_FAILED = u"Fail to read write";
constexpr const char16_t* SIZE_FAILED = u"Fail to get EEPRom size";
constexpr const char16_t* WORD_SIZE_ERROR = u"Size error, all of the item should be word-size";
constexpr const char16_t* WORDS_NOT_WRITTEN =
    u"Only the first %d words of the file are written: the EEPROM takes %d words.";
constexpr const char16_t* EEPROM_TOO_LARGE =
    u"The EEPROM reports more than 512 bytes. Only words 0 to 255 can be reached.";
constexpr const char16_t* FILE_TOO_LARGE =
    u"The file is larger than 64 KB: it is not an EEPROM word file. Nothing was written.";
constexpr const char16_t* FILE_NOT_OPENED = u"The file %s could not be opened.";
constexpr const char16_t* FILE_NOT_READ = u"The file %s could not be read.";
constexpr const char16_t* FILE_NO_MEMORY = u"There is not enough memory to read the file %s.";

// The number of words to work on, from the EEPROM's size in bytes; -1 after a message when the size
// cannot be read. Words past 255 cannot be addressed: rather than wrap round to word 0, the count stops
// there and says so.
int QueryEepromWordCount(CWlanAdapter& adapter);

// Writes words from word 0 on; stops at the first failure, after a message.
BOOL WriteEepromWords(CWlanAdapter& adapter, std::span<const WORD> words);

// Reads the word file at path (as the user named it) into buffer from entry 0 and sets *count to the
// number of words taken; FALSE, after a message, when the file cannot be read; *count is then 0.
BOOL LoadWordsFromFile(const CString& path, std::span<WORD> buffer, int* count);

// Writes the count words of a loaded file, as many as the EEPROM takes (saying so when it takes fewer).
// Nothing is written for a file that gave no word.
BOOL WriteLoadedWords(CWlanAdapter& adapter, std::span<const WORD> buffer, int count);

} // namespace adapter
