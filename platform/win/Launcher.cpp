#include "platform/win/Launcher.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace win {

namespace {

// Owns the spawn attributes and file actions for one start.
class SpawnSetup {
public:
    SpawnSetup()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

// A started program lives on by itself: in a session of its own, so that ending the starter's terminal
// does not end it, reading nothing, and writing to the starter's error stream, never into output that
// a caller may be reading as data.
int Configure(SpawnSetup& setup, const LaunchRequest& request)
{
    int error = posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    if (!error)
        error = posix_spawn_file_actions_adddup2(&setup.actions, 2, 1);
    if (!error && !request.directory.empty())
        error = posix_spawn_file_actions_addchdir_np(&setup.actions, request.directory.c_str());
    if (!error)
        error = posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSID);
    return error;
}

// Reaps the child when it ends, so that no started program is left a zombie.
void ReapLater(pid_t child)
{
    std::thread([child] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
}

class SpawnLauncher final : public Launcher {
public:
    int Start(const LaunchRequest& request) override
    {
        if (request.argv.empty() || request.program.empty())
            return EINVAL;
        SpawnSetup setup;
        if (const int error = Configure(setup, request))
            return error;
        std::vector<char*> argv;
        for (const std::string& word : request.argv)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        pid_t child = 0;
        const int error = ::posix_spawnp(&child, request.program.c_str(), &setup.actions, &setup.attributes,
                                         argv.data(), environ);
        if (error)
            return error;
        ReapLater(child);
        return 0;
    }
};

SpawnLauncher g_spawnLauncher;
Launcher* g_launcher = nullptr;

} // namespace

Launcher* SetLauncher(Launcher* launcher)
{
    Launcher* previous = g_launcher;
    g_launcher = launcher;
    return previous;
}

Launcher& GetLauncher()
{
    return g_launcher ? *g_launcher : g_spawnLauncher;
}

LaunchRecorder::LaunchRecorder(int answer) : result(answer), m_previous(SetLauncher(this))
{}

LaunchRecorder::~LaunchRecorder()
{
    SetLauncher(m_previous);
}

int LaunchRecorder::Start(const LaunchRequest& request)
{
    launches.push_back(request);
    return result;
}

} // namespace win
