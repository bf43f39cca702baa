// Feeds arbitrary bytes to the form description reader.
#include "platform/forms/FormDescription.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const forms::ParsedDescription parsed =
        forms::ParseFormDescription(std::string_view(reinterpret_cast<const char*>(data), size));
    if (parsed.root.has_value() == parsed.error.has_value())
        __builtin_trap(); // exactly one of the two
    return 0;
}
