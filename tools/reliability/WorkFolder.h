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

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
    bool owned_ = false;
};

} // namespace reliability
