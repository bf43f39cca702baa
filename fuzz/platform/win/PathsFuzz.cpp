// Maps arbitrary bytes as a desktop path, and as the name of a host folder under the drive folder: a
// mapped path never leaves its root, and a host folder's desktop path maps back to that very folder.
#include "platform/win/Paths.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// A folder that does not exist, so that resolving links never reads the fuzzing host's own files.
const fs::path kDrive = "/nonexistent-sdwlan-fuzz/drive_c";

bool Climbs(const fs::path& path)
{
    for (const fs::path& part : path) {
        if (part == "..")
            return true;
    }
    return false;
}

fs::path WithoutTrailingSeparator(fs::path path)
{
    if (!path.has_filename() && path.has_relative_path())
        path = path.parent_path();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool once = [] {
        win::SetDesktopDriveFolder(kDrive);
        return true;
    }();
    (void)once;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (const std::optional<fs::path> host = win::MapDesktopPath(text)) {
        if (Climbs(*host) || !host->is_absolute())
            __builtin_trap();
    }

    if (text.find('\0') == std::string_view::npos) {
        const fs::path folder = WithoutTrailingSeparator((kDrive / fs::path(text).relative_path()).lexically_normal());
        const fs::path inside = folder.lexically_relative(kDrive);
        const bool onDrive = !inside.empty() && !Climbs(inside);
        // Above the drive folder the host's own links may lead elsewhere; below it nothing exists.
        if (const std::optional<std::string> desktop = onDrive ? win::DesktopPathOf(folder) : std::nullopt) {
            if (win::MapDesktopPath(*desktop) != folder)
                __builtin_trap(); // the desktop path names another folder
        }
    }

    const std::u16string wide(text.begin(), text.end());
    if (const std::optional<fs::path> handheld = win::MapHandheldPath(wide)) {
        if (Climbs(*handheld))
            __builtin_trap();
    }
    return 0;
}
