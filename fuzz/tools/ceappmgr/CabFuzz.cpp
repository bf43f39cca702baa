// Feeds arbitrary bytes to the cabinet file-list reader.
#include "tools/ceappmgr/CabFileList.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const base::Result<ceappmgr::CabListing> result = ceappmgr::ReadCabFileList(std::span(data, size));
    if (result.ok()) {
        for (const ceappmgr::CabFile& file : result.value().files) {
            if (file.name.empty())
                __builtin_trap(); // every listed file has a name
        }
    }
    return 0;
}
