#include "tools/reliability/StoreShare.h"

#include "tools/reliability/Arguments.h"
#include "tools/reliability/Child.h"
#include "tools/reliability/Figures.h"
#include "tools/reliability/StoreValue.h"
#include "tools/reliability/WorkFolder.h"

#include <sys/wait.h>

#include <cstdio>

namespace reliability {

namespace {

constexpr auto kWritersBound = std::chrono::minutes(10);

std::u16string ValueName(const std::string& writer, unsigned long i)
{
    const std::string name = writer + "-" + std::to_string(i);
    return std::u16string(name.begin(), name.end());
}

} // namespace

int RunStoreSharer(const std::vector<std::string>& args)
{
    win::SetRegistryPath(Option(args, "--store"));
    const std::string name = Option(args, "--name");
    const unsigned long count = NumberOption(args, "--count", 0);
    unsigned long failed = 0;
    for (unsigned long i = 0; i < count; ++i) {
        // Each write opens the key afresh, as the adapter's parameter writes do.
        HKEY key = nullptr;
        LONG result = OpenParms(key);
        if (result == ERROR_SUCCESS) {
            result = WriteNumber(key, ValueName(name, i), i);
            RegCloseKey(key);
        }
        if (result != ERROR_SUCCESS) {
            ++failed;
            std::fprintf(stderr, "%s: write %lu: %s\n", name.c_str(), i, win::GetRegistryErrorText().c_str());
        }
    }
    std::printf("%lu\n", failed);
    return 0;
}

int RunStoreShare(const std::vector<std::string>& args)
{
    Figures figures("store-share");
    const WorkFolder folder(args);
    const std::string store = folder.File("registry.db");
    const unsigned long writes = NumberOption(args, "--writes", 10000);
    const std::vector<std::string> names = {"utility", "daemon"};
    const unsigned long each = writes / names.size();

    // The key exists before the writers race to it, as the driver's key does once installed.
    win::SetRegistryPath(store);
    HKEY key = nullptr;
    if (!figures.Expect(OpenParms(key) == ERROR_SUCCESS, "the store cannot be opened: " + win::GetRegistryErrorText()))
        return figures.ExitCode();
    RegCloseKey(key);
    win::CloseRegistry();

    const auto start = Clock::now();
    std::vector<Child> writers;
    for (const std::string& name : names)
        writers.push_back(
            SpawnSelf({"store-sharer", "--store", store, "--name", name, "--count", std::to_string(each)}, false));
    unsigned long refused = 0;
    bool finished = true;
    for (Child& writer : writers) {
        std::string pending;
        const auto line = ReadLine(writer.out, pending,
                                   std::chrono::duration_cast<std::chrono::milliseconds>(kWritersBound));
        const auto status = ReapWithin(writer, std::chrono::seconds(10));
        finished = finished && line && status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
        if (line)
            refused += std::stoul(*line);
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);

    unsigned long lost = 0;
    win::SetRegistryPath(store);
    const std::string integrity = win::CheckRegistryIntegrity();
    if (OpenParms(key) == ERROR_SUCCESS) {
        for (const std::string& name : names)
            for (unsigned long i = 0; i < each; ++i)
                lost += ReadNumber(key, ValueName(name, i)) == i ? 0 : 1;
        RegCloseKey(key);
    } else {
        lost = each * names.size();
    }
    win::CloseRegistry();

    figures.Add("writes by two processes together", each * names.size());
    figures.Add("writes refused (busy or other)", refused);
    figures.Add("writes lost", lost);
    figures.Add("time for all writes (ms)", static_cast<unsigned long long>(elapsed.count()));
    figures.Expect(finished, "a writer did not finish");
    figures.Expect(refused == 0, "a write was refused");
    figures.Expect(lost == 0, "a write was lost");
    figures.Expect(integrity.empty(), integrity);
    return figures.ExitCode();
}

} // namespace reliability
