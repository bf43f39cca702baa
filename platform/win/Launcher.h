// Every program the shell starts goes through one launcher: the program and its argument vector, never
// a command shell. The default launcher spawns it and does not wait; tests install a recorder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace win {

struct LaunchRequest {
    std::string program;             // a path, or a name looked up on PATH
    std::vector<std::string> argv;   // argv[0] first
    std::filesystem::path directory; // where it starts; empty: the caller's current folder

    friend bool operator==(const LaunchRequest&, const LaunchRequest&) = default;
};

class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts the program without waiting for it; 0 when it started, else an errno value.
    virtual int Start(const LaunchRequest& request) = 0;
};

// Installs launcher and returns the previous one; nullptr restores the spawning default.
Launcher* SetLauncher(Launcher* launcher);
Launcher& GetLauncher();

// Keeps every request and answers with result (0: started). Installs itself for its lifetime.
class LaunchRecorder final : public Launcher {
public:
    explicit LaunchRecorder(int result = 0);
    ~LaunchRecorder() override;
    LaunchRecorder(const LaunchRecorder&) = delete;
    LaunchRecorder& operator=(const LaunchRecorder&) = delete;

    int Start(const LaunchRequest& request) override;

    std::vector<LaunchRequest> launches;
    int result;

private:
    Launcher* m_previous;
};

} // namespace win
