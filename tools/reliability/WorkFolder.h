// Where a campaign keeps its store, socket and logs: the folder given with --folder (kept afterwards, for
// a look at the logs), else a fresh one under /tmp removed at the end.
#pragma once

#include <string>
#include <vector>

namespace reliability {

class WorkFolder {
public:
    explicit WorkFolder(const std::vector<std::string>& args);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
    bool m_owned = false;
};

} // namespace reliability
