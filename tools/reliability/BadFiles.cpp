#include "tools/reliability/BadFiles.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

namespace fs = std::filesystem;

namespace reliability {

namespace {

// Everything in the folder, by name: the bytes of each file, nothing for a folder.
using Listing = std::map<std::string, Bytes>;

Bytes ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Listing ListFolder(const fs::path& folder)
{
    Listing listing;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder, error)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        listing[name] = entry.is_regular_file() ? ReadBytes(entry.path()) : Bytes();
    }
    return listing;
}

// What differs between two listings, for the fault's text.
std::string Changes(const Listing& before, const Listing& after)
{
    std::string changes;
    for (const auto& [name, bytes] : after) {
        const auto was = before.find(name);
        if (was == before.end())
            changes += " " + name + " created;";
        else if (was->second != bytes)
            changes += " " + name + " changed;";
    }
    for (const auto& [name, bytes] : before) {
        if (!after.contains(name))
            changes += " " + name + " removed;";
    }
    return changes;
}

class Trial {
public:
    Trial(const FileKind& kind, const fs::path& folder, const BadFileFault& fault)
        : m_kind(kind), m_file(folder / kind.fileName), m_folder(folder), m_fault(fault)
    {}

    void Try(const Bytes& bytes, const std::string& what)
    {
        std::ofstream(m_file, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        const Listing before = ListFolder(m_folder);
        const Reading reading = m_kind.read(m_file);
        ++m_counts.tried;
        if (!reading.refused) {
            ++m_counts.read;
            return;
        }
        ++m_counts.refused;
        const std::string where = m_kind.name + " " + what + ": ";
        if (reading.message.find(m_kind.fileName) == std::string::npos)
            m_fault(where + "refused without naming the file: \"" + reading.message + "\"");
        if (const std::string changes = Changes(before, ListFolder(m_folder)); !changes.empty())
            m_fault(where + "refused, yet the folder changed:" + changes);
    }

    const BadFileCounts& Counts() const { return m_counts; }

private:
    const FileKind& m_kind;
    const fs::path m_file;
    const fs::path m_folder;
    const BadFileFault& m_fault;
    BadFileCounts m_counts;
};

} // namespace

Bytes Flipped(Bytes bytes, std::mt19937& random)
{
    const unsigned flips = 1 + random() % 8;
    for (unsigned i = 0; i < flips && !bytes.empty(); ++i)
        bytes[random() % bytes.size()] ^= static_cast<char>(1 + random() % 255);
    return bytes;
}

BadFileCounts TryBadFiles(const FileKind& kind, const fs::path& folder, const BadFilePlan& plan,
                          const BadFileFault& fault)
{
    if (kind.prepare)
        kind.prepare(folder);
    Trial trial(kind, folder, fault);
    const std::size_t longest = std::min(kind.sound.size(), plan.mostCut);
    for (std::size_t length = 0; length < longest;
         length += length < plan.everyCut ? 1 : std::max<std::size_t>(plan.stride, 1))
        trial.Try(Bytes(kind.sound.begin(), kind.sound.begin() + static_cast<std::ptrdiff_t>(length)),
                  "cut at " + std::to_string(length));
    std::mt19937 random(plan.seed);
    for (unsigned long run = 0; run < plan.flipRuns; ++run)
        trial.Try(Flipped(kind.sound, random),
                  "flip run " + std::to_string(run) + " (seed " + std::to_string(plan.seed) + ")");
    return trial.Counts();
}

} // namespace reliability
