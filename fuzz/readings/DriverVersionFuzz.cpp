// The stored "DriverVersion" text as the About page reads it: any UTF-16 text, two input bytes a unit.
// A text that holds four numbers must come out in the page's widths and read back as the same numbers;
// any other text must come out unchanged.
#include "readings/DriverVersionText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::u16string text;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    const CString stored(text);
    const CString shown = readings::FormatDriverVersion(stored);
    const auto numbers = readings::ScanVersionNumbers(stored.view());
    if (!numbers) {
        if (!(shown == stored))
            std::abort();
        return 0;
    }
    if (readings::ScanVersionNumbers(shown.view()) != numbers)
        std::abort();
    return 0;
}
