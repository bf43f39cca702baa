// EEPROM word files come from outside the process: whatever their bytes, loading one must stay inside
// the word buffer, and what is parsed from the file must be what is parsed from its bytes.
//
// Input: the file's content.
#include "adapter/EepromWordFile.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <unistd.h>

namespace {

constexpr std::size_t kBufferWords = 512;
constexpr WORD kGuard = 0x5AA5;

const std::filesystem::path& InputFile()
{
    static std::filesystem::path const path = std::filesystem::temp_directory_path() /
        ("eeprom-words-fuzz-" + std::to_string(getpid()) + ".txt");
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        std::ofstream file(InputFile(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // One guard word past the buffer the loader is given.
    std::array<WORD, kBufferWords + 1> loaded{};
    loaded.back() = kGuard;
    adapter::WordFileLoad const load = adapter::LoadWordFile(InputFile(), std::span<WORD>(loaded).first(kBufferWords));
    if (loaded.back() != kGuard)
        std::abort();

    bool const tooLarge = size > adapter::kMaxWordFileBytes;
    if (load.read != (tooLarge ? adapter::WordFileRead::TooLarge : adapter::WordFileRead::Read))
        std::abort();
    if (tooLarge) {
        if (load.parse.count != 0)
            std::abort();
        return 0;
    }

    std::array<WORD, kBufferWords> parsed{};
    adapter::WordParse const parse = adapter::ParseWords(std::span(data, size), parsed);
    if (parse.count < 0 || static_cast<std::size_t>(parse.count) > kBufferWords)
        std::abort();
    if (parse.count != load.parse.count || parse.sizeError != load.parse.sizeError)
        std::abort();
    if (!std::equal(parsed.begin(), parsed.end(), loaded.begin()))
        std::abort();
    // Four characters a word and at least one separator between two: a file holds at most one word per
    // five bytes, rounded up.
    if (static_cast<std::size_t>(parse.count) > (size + 1) / 5 + 1)
        std::abort();
    return 0;
}
