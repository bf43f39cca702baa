// The Site Survey page's reading of the driver's BSSID list: any reply the driver may give (the adapter
// hands the page a 3332-byte buffer, zero beyond what the driver wrote) turns into rows of text or into
// the too-many message, never into a read outside the buffer.
#include "readings/ScanListText.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::array<BYTE, ndis::BSSID_LIST_LENGTH> list{};
    std::copy_n(data, std::min(size, list.size()), list.begin());
    const readings::ScanListBytes bytes(list);
    const readings::SurveyChannelTable channels = readings::MakeSurveyChannelTable();
    const DWORD count = readings::ScanListCount(bytes);
    if (count > ndis::BSSID_LIST_MAX_RECORDS)
        return 0;
    for (DWORD k = 0; k < count; ++k) {
        const readings::SurveyRow row = readings::FormatSurveyRecord(readings::ScanListRecord(bytes, k), channels);
        if (row[readings::COL_SIGNAL].IsEmpty() || row[readings::COL_MODE].IsEmpty() ||
            row[readings::COL_WEP].IsEmpty())
            __builtin_trap();
    }
    return 0;
}
