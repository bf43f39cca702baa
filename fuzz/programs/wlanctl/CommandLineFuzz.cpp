// wlanctl's command line: any words, split at NUL bytes, must parse to a command or to a clean usage
// error, never a crash or an escaping exception.
#include "programs/wlanctl/CommandLine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A shell hands a program few words; more tells the parser nothing new.
constexpr std::size_t kMaxWords = 64;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> words(1);
    for (std::size_t i = 0; i < size && words.size() <= kMaxWords; ++i) {
        if (data[i] == 0)
            words.emplace_back();
        else
            words.back() += static_cast<char>(data[i]);
    }
    const wlanctl::ParsedCommandLine parsed = wlanctl::ParseCommandLine(words);
    if (!parsed.invocation && parsed.exitCode == 0 && parsed.out.empty())
        __builtin_trap();
    return 0;
}
