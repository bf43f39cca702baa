#include "tools/reliability/WorkFolder.h"

#include "tools/reliability/Arguments.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace reliability {

WorkFolder::WorkFolder(const std::vector<std::string>& args) : m_path(Option(args, "--folder"))
{
    if (!m_path.empty()) {
        // The daemon's socket folder must be this user's alone.
        std::filesystem::create_directories(m_path);
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
        return;
    }
    char pattern[] = "/tmp/wlan-reliability-XXXXXX";
    if (!::mkdtemp(pattern))
        throw std::runtime_error("no temporary folder can be made under /tmp");
    m_path = pattern;
    m_owned = true;
}

WorkFolder::~WorkFolder()
{
    std::error_code ignored;
    if (m_owned)
        std::filesystem::remove_all(m_path, ignored);
}

} // namespace reliability
