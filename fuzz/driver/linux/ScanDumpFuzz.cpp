// The scan-dump converter over bytes from outside: the first byte chooses what the rest is, a scan
// result message's attributes (even) or an information-element list (odd). Every entry that comes out
// is also written as a survey record.
#include "driver/linux/ScanDump.h"
#include "platform/ndis/Oids.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    driver::kernel::ScanEntry entry;
    if ((data[0] & 1) == 0) {
        const auto parsed = driver::kernel::ParseScanEntry(rest);
        if (!parsed)
            return 0;
        entry = *parsed;
    } else {
        driver::kernel::ReadElements(rest, entry);
    }
    // A name longer than the record's field never comes out of the converter.
    if (entry.ssid.size() > ndis::SSID_MAX_LENGTH)
        std::abort();
    std::vector<std::uint8_t> list(ndis::BSSID_LIST_LENGTH);
    driver::kernel::PutBssidList(list, {entry});
    if (list[0] != 1 || list[4] != ndis::BSSID_RECORD_LENGTH || list[16] > ndis::SSID_MAX_LENGTH)
        std::abort();
    return 0;
}
