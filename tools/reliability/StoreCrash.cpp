#include "tools/reliability/StoreCrash.h"

#include "tools/reliability/Arguments.h"
#include "tools/reliability/Child.h"
#include "tools/reliability/Figures.h"
#include "tools/reliability/StoreValue.h"
#include "tools/reliability/WorkFolder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <random>

namespace reliability {

namespace {

constexpr char16_t kCounter[] = u"Counter";
constexpr auto kWriterBound = std::chrono::seconds(10);
// Writes told before the kill: a random number up to this, then a random spin.
constexpr unsigned kMostWritesBeforeKill = 40;
constexpr unsigned kMostSpin = 200000;

struct Readback {
    std::string integrity;
    std::optional<unsigned long> value;
};

Readback ReadBack(const std::string& store)
{
    win::CloseRegistry();
    win::SetRegistryPath(store);
    Readback found;
    found.integrity = win::CheckRegistryIntegrity();
    HKEY key = nullptr;
    if (found.integrity.empty() && OpenParms(key) == ERROR_SUCCESS) {
        found.value = ReadNumber(key, kCounter);
        RegCloseKey(key);
    }
    win::CloseRegistry();
    return found;
}

} // namespace

int RunStoreWriter(const std::vector<std::string>& args)
{
    win::SetRegistryPath(Option(args, "--store"));
    HKEY key = nullptr;
    if (OpenParms(key) != ERROR_SUCCESS) {
        std::fprintf(stderr, "store writer: %s\n", win::GetRegistryErrorText().c_str());
        return 1;
    }
    for (unsigned long value = NumberOption(args, "--first", 1);; ++value) {
        if (WriteNumber(key, kCounter, value) != ERROR_SUCCESS) {
            std::fprintf(stderr, "store writer: %s\n", win::GetRegistryErrorText().c_str());
            return 1;
        }
        std::printf("%lu\n", value);
        std::fflush(stdout);
    }
}

int RunStoreCrash(const std::vector<std::string>& args)
{
    Figures figures("store-kill");
    const WorkFolder folder(args);
    const std::string store = folder.File("registry.db");
    const unsigned long runs = NumberOption(args, "--runs", 1000);
    std::mt19937 random(static_cast<std::mt19937::result_type>(NumberOption(args, "--seed", 1)));
    unsigned long told = 0; // the last value whose write returned success
    unsigned long kills = 0, writes = 0, damaged = 0, lost = 0, writerFailures = 0;
    for (unsigned long run = 0; run < runs; ++run) {
        Child writer = SpawnSelf({"store-writer", "--store", store, "--first", std::to_string(told + 1)}, false);
        if (!figures.Expect(writer.pid > 0, "the writer could not be started"))
            break;
        const unsigned waitFor = 1 + random() % kMostWritesBeforeKill;
        const unsigned spin = random() % kMostSpin;
        std::string pending;
        bool writing = true;
        for (unsigned i = 0; i < waitFor && writing; ++i) {
            const auto line = ReadLine(writer.out, pending, kWriterBound);
            if (line)
                told = std::stoul(*line), ++writes;
            writing = line.has_value();
        }
        std::atomic<unsigned> spun{0};
        while (spun.fetch_add(1, std::memory_order_relaxed) < spin) {}
        const int readEnd = writer.out;
        writer.out = -1;
        const int status = KillAndReap(writer);
        ++kills;
        // What the writer told before it died counts too.
        while (const auto line = ReadLine(readEnd, pending, kWriterBound))
            told = std::stoul(*line), ++writes;
        ::close(readEnd);
        if (!writing || !WIFSIGNALED(status))
            ++writerFailures;
        const Readback found = ReadBack(store);
        if (!found.integrity.empty()) {
            ++damaged;
            std::fprintf(stderr, "run %lu: %s\n", run, found.integrity.c_str());
            break;
        }
        // The write under way at the kill may have committed without being told.
        if (!found.value || *found.value < told || *found.value > told + 1) {
            ++lost;
            std::fprintf(stderr, "run %lu: told %lu, the store holds %s\n", run, told,
                         found.value ? std::to_string(*found.value).c_str() : "nothing");
        } else {
            told = *found.value;
        }
    }
    figures.Add("runs killed", kills);
    figures.Add("writes told before the kills", writes);
    figures.Add("stores failing the integrity check", damaged);
    figures.Add("runs whose last told write was lost", lost);
    figures.Add("writers that failed before the kill", writerFailures);
    figures.Expect(kills == runs, "not every run was killed");
    figures.Expect(damaged == 0, "a store failed the integrity check");
    figures.Expect(lost == 0, "a write told as done was lost");
    figures.Expect(writerFailures == 0, "a writer failed before it was killed");
    return figures.ExitCode();
}

} // namespace reliability
