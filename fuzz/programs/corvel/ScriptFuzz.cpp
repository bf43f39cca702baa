// Feeds arbitrary bytes to corvel's automation script parser.
#include "programs/corvel/Script.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const corvel::Script script = corvel::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size));
    if (script.error && !script.steps.empty())
        __builtin_trap(); // a bad line leaves no steps to run
    return 0;
}
