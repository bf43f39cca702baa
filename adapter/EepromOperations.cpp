#include "adapter/EepromOperations.h"

#include "adapter/CWlanAdapter.h"
#include "adapter/EepromWordFile.h"
#include "platform/win/Paths.h"
#include "platform/win/Prompt.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace adapter {

namespace {

void ShowFileMessage(const char16_t* format, const CString& path)
{
    CString text;
    text.Format(format, path);
    AfxMessageBox(text);
}

} // namespace

int QueryEepromWordCount(CWlanAdapter& adapter)
{
    WORD size = 0;
    if (!adapter.GetEepromSize(&size)) {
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

BOOL WriteEepromWords(CWlanAdapter& adapter, std::span<const WORD> words)
{
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!adapter.WriteEeprom(static_cast<BYTE>(i), words[i])) {
            AfxMessageBox(WRITE_FAILED);
            return FALSE;
        }
    }
    return TRUE;
}

BOOL LoadWordsFromFile(const CString& path, std::span<WORD> buffer, int* count)
{
    *count = 0;
    std::optional<std::filesystem::path> const hostPath = win::MapChosenFilePath(path.view());
    WordFileLoad load;
    if (hostPath)
        load = LoadWordFile(*hostPath, buffer);
    switch (load.read) {
    case WordFileRead::Read:
        break;
    case WordFileRead::CannotOpen:
        ShowFileMessage(FILE_NOT_OPENED, path);
        return FALSE;
    case WordFileRead::CannotRead:
        ShowFileMessage(FILE_NOT_READ, path);
        return FALSE;
    case WordFileRead::NoMemory:
        ShowFileMessage(FILE_NO_MEMORY, path);
        return FALSE;
    case WordFileRead::TooLarge:
        AfxMessageBox(FILE_TOO_LARGE);
        return FALSE;
    }
    if (load.parse.sizeError)
        AfxMessageBox(WORD_SIZE_ERROR);
    *count = load.parse.count;
    return TRUE;
}

// Only the words the file supplied are written, from word 0: a short file leaves the rest of the EEPROM
// as it was.
BOOL WriteLoadedWords(CWlanAdapter& adapter, std::span<const WORD> buffer, int count)
{
    if (count <= 0)
        return TRUE;
    int const words = QueryEepromWordCount(adapter);
    if (words < 0)
        return FALSE;
    int const written = std::min({count, words, static_cast<int>(buffer.size())});
    if (written < count)
        AfxMessageBox(FormatString(WORDS_NOT_WRITTEN, written, words));
    return WriteEepromWords(adapter, buffer.first(static_cast<std::size_t>(written)));
}

} // namespace adapter
