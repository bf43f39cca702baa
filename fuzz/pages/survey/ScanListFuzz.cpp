// The Site Survey page's reading of the driver's BSSID list: any reply the driver may give (the adapter
// hands the page a 3332-byte buffer, zero beyond what the driver wrote) turns into rows of text or into
// the too-many message, never into a read outside the buffer.
#include "pages/ScanListText.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::array<BYTE, ndis::BSSID_LIST_LENGTH> list{};
    std::copy_n(data, std::min(size, list.size()), list.begin());
    const pages::ScanListBytes bytes(list);
    const pages::SurveyChannelTable channels = pages::MakeSurveyChannelTable();
    const DWORD count = pages::ScanListCount(bytes);
    if (count > ndis::BSSID_LIST_MAX_RECORDS)
        return 0;
    for (DWORD k = 0; k < count; ++k) {
        const pages::SurveyRow row = pages::FormatSurveyRecord(pages::ScanListRecord(bytes, k), channels);
        if (row[pages::COL_SIGNAL].IsEmpty() || row[pages::COL_MODE].IsEmpty() || row[pages::COL_WEP].IsEmpty())
            __builtin_trap();
    }
    return 0;
}
