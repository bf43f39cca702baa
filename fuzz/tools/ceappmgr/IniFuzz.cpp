// Feeds arbitrary bytes to the application manager's INI reader as a package description.
#include "tools/ceappmgr/AppManagerIni.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const base::Result<ceappmgr::Package> result = ceappmgr::ReadPackage(
        std::string_view(reinterpret_cast<const char*>(data), size));
    if (result.ok() && result.value().cabFiles.empty())
        __builtin_trap(); // a package always names at least one CAB
    return 0;
}
