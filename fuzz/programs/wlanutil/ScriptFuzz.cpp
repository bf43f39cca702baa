// Any bytes given as a script either parse into steps that stay inside their bounds or fail with a line.
#include "programs/wlanutil/Script.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view const bytes(reinterpret_cast<const char*>(data), size);
    auto const script = wlanutil::ParseScript(bytes);
    if (!script.ok()) {
        if (script.error().line < 1 && bytes.size() <= wlanutil::kMaxScriptBytes)
            std::abort();
        return 0;
    }
    for (auto const& step : script.value().steps) {
        if (step.line < 1 || step.ms > wlanutil::kMaxWaitMs || step.number > wlanutil::kMaxControlId ||
            step.text.size() > wlanutil::kMaxLineBytes)
            std::abort();
    }
    return 0;
}
