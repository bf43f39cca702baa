#include "tools/reliability/WorkFolder.h"

#include "tools/reliability/Arguments.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace reliability {

WorkFolder::WorkFolder(const std::vector<std::string>& args) : path_(Option(args, "--folder"))
{
    if (!path_.empty()) {
        // The daemon's socket folder must be this user's alone.
        std::filesystem::create_directories(path_);
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
        return;
    }
    char pattern[] = "/tmp/wlan-reliability-XXXXXX";
    if (!::mkdtemp(pattern))
        throw std::runtime_error("no temporary folder can be made under /tmp");
    path_ = pattern;
    owned_ = true;
}

WorkFolder::~WorkFolder()
{
    std::error_code ignored;
    if (owned_)
        std::filesystem::remove_all(path_, ignored);
}

} // namespace reliability
