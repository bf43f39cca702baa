/*
 * Runs the daemon as a child process and reads its log back from the file. Start() returns only
 * after the child has reported over a pipe or has closed it, so the socket path can be handed to
 * clients straight afterwards. Start() overwrites m_child, so a running daemon has to go through
 * Kill() before the next Start().
 */
#include "tools/reliability/DaemonRun.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <set>

namespace reliability {

// m_socket is built from the member m_folder, not from a moved-from parameter; this relies on
// m_folder being declared before it.
DaemonRun::DaemonRun(std::string program, std::string folder, std::vector<std::string> extra)
    : m_program(std::move(program)),
      m_folder(std::move(folder)),
      m_socket(m_folder + "/driverd.sock"),
      m_extra(std::move(extra))
{}

DaemonRun::~DaemonRun()
{
    Kill();
}

bool DaemonRun::Start()
{
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return false;
    std::vector<std::string> args = {"--socket", m_socket, "--ready-fd", "3"};
    args.insert(args.end(), m_extra.begin(), m_extra.end());
    m_child = Spawn(m_program, args, false, LogPath(), ready[1]);
    ::close(ready[1]);
    // The loop ends at end of file or after 16 bytes, not at the newline, so the daemon has to
    // close its end after "ready". This process has closed its own copy of the write end, or a
    // daemon that died early would leave the read waiting for good.
    std::string said;
    char c = 0;
    while (said.size() < 16 && ::read(ready[0], &c, 1) == 1)
        said.push_back(c);
    ::close(ready[0]);
    return m_child.pid > 0 && said == "ready\n";
}

void DaemonRun::Kill()
{
    // A kill aimed at pid 0 or -1 would reach whole groups of processes, so a child that was not
    // spawned is skipped.
    if (m_child.pid > 0)
        KillAndReap(m_child);
}

std::size_t DaemonRun::LogLines(const std::string& part) const
{
    std::ifstream log(LogPath());
    std::size_t n = 0;
    for (std::string line; std::getline(log, line);)
        n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
}

std::size_t DaemonRun::LogKinds() const
{
    std::ifstream log(LogPath());
    std::set<std::string> kinds;
    // Without " (" in the line, find() gives npos and substr() keeps the whole line, so "a" and "a
    // (7 more)" are one kind.
    for (std::string line; std::getline(log, line);)
        kinds.insert(line.substr(0, line.find(" (")));
    return kinds.size();
}

} // namespace reliability
