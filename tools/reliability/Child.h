// Processes the harness starts: copies of itself in a child role (a store writer, a polling client) and
// the daemon. Every read from a child is bounded, so a child that hangs is a finding, never a stuck run.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace reliability {

using Clock = std::chrono::steady_clock;

struct Child {
    pid_t pid = -1;
    int out = -1; // the child's standard output, read end
    int in = -1;  // the child's standard input, write end (-1 when not asked for)
};

// Starts `program` with `args`; its standard error goes to `errorFile` (inherited when empty).
Child Spawn(const std::string& program, const std::vector<std::string>& args, bool withInput,
            const std::string& errorFile = {}, int readyFd = -1);
// This program again, in the role that args[0] names.
Child SpawnSelf(const std::vector<std::string>& args, bool withInput, const std::string& errorFile = {});
// Ends a child for good (SIGKILL) and reaps it; the wait status.
int KillAndReap(Child& child);
// Reaps a child that ends by itself within `bound`; nullopt when it did not (it is then killed).
std::optional<int> ReapWithin(Child& child, std::chrono::milliseconds bound);

// Reads one line (without its newline) within `bound`; nullopt at the end of the stream or when the
// bound passed first.
std::optional<std::string> ReadLine(int fd, std::string& pending, std::chrono::milliseconds bound);

// What a running process holds: open descriptors and resident memory (kB), from /proc.
std::size_t OpenDescriptors(pid_t pid);
std::size_t ResidentKb(pid_t pid);

// Raises this process's descriptor limit to its hard limit: an attack holds many connections.
void RaiseDescriptorLimit();

} // namespace reliability
