// Feeds arbitrary bytes to the form description reader.
#include "platform/forms/FormDescription.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const base::Result<forms::FormObject> parsed = forms::ParseFormDescription(
        std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed.ok() && parsed.error().problem.empty())
        __builtin_trap(); // a refusal says why
    return 0;
}
