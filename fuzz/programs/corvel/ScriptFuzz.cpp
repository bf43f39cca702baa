// Feeds arbitrary bytes to corvel's automation script parser: a script it refuses names the bad line.
#include "programs/corvel/Script.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto script = corvel::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!script.ok() && script.error().line < 1 && size <= corvel::kMaxScriptBytes)
        __builtin_trap(); // a bad line is named
    return 0;
}
