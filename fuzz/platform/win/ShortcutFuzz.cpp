// Feeds arbitrary bytes to the handheld shortcut reader, and splits any command it finds as the shell
// would before starting it.
#include "platform/win/CommandLine.h"
#include "platform/win/Shortcut.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<CString> command = win::ParseShortcut(std::span(data, size));
    if (command) {
        const std::vector<std::string> words = win::SplitProgramCommandLine(command->ToUtf8());
        if (words.empty())
            __builtin_trap(); // a shortcut's command is never blank
    }
    win::SplitCommandLine(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
