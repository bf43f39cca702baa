// Test helpers for code that touches files: a change of the current folder undone at the end of the scope,
// the desktop drive and handheld root pointed into a temporary folder, an environment variable set for a
// scope, and whole files written and read.
#pragma once

#include "platform/win/Paths.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace test {

class CurrentFolder {
public:
    explicit CurrentFolder(const std::filesystem::path& folder) : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(m_previous, ignored);
    }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path m_previous;
};

// Drive C: and the handheld root in folders of a temporary folder, for the lifetime of the object.
class MappedFolders {
public:
    MappedFolders()
    {
        std::filesystem::create_directories(drive());
        std::filesystem::create_directories(handheld());
        win::SetDesktopDriveFolder(drive());
        win::SetHandheldRootFolder(handheld());
    }
    ~MappedFolders()
    {
        win::SetDesktopDriveFolder({});
        win::SetHandheldRootFolder({});
    }
    MappedFolders(const MappedFolders&) = delete;
    MappedFolders& operator=(const MappedFolders&) = delete;

    std::filesystem::path drive() const { return temp.File("drive_c"); }
    std::filesystem::path handheld() const { return temp.File("handheld"); }

    TempFolder temp;
};

// Sets (or, with nullptr, removes) an environment variable and puts the old value back at the end.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_old)
            ::setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace test
