#include "tools/reliability/BadFilesCampaign.h"

#include "tools/reliability/Arguments.h"
#include "tools/reliability/BadFiles.h"
#include "tools/reliability/Child.h"
#include "tools/reliability/Figures.h"
#include "tools/reliability/FileKinds.h"
#include "tools/reliability/WorkFolder.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;

namespace reliability {

namespace {

// A kind takes minutes at most, even on a loaded machine; this bound only catches a reading that hangs.
constexpr auto kReaderBound = std::chrono::minutes(30);

} // namespace

int RunBadFileReader(const std::vector<std::string>& args)
{
    const fs::path folder = Option(args, "--folder");
    const std::string name = Option(args, "--kind");
    BadFilePlan plan;
    plan.mostCut = NumberOption(args, "--cut", plan.mostCut);
    plan.flipRuns = NumberOption(args, "--flips", plan.flipRuns);
    plan.seed = static_cast<unsigned>(NumberOption(args, "--seed", plan.seed));
    fs::create_directories(folder / "scratch");
    for (const FileKind& kind : InputFileKinds(folder / "scratch")) {
        if (kind.name != name)
            continue;
        const BadFileCounts counts = TryBadFiles(kind, folder, plan, [](const std::string& what) {
            std::printf("fault %s\n", what.c_str());
            std::fflush(stdout);
        });
        std::printf("counts %llu %llu %llu\n", counts.tried, counts.refused, counts.read);
        return 0;
    }
    std::fprintf(stderr, "no input file kind \"%s\"\n", name.c_str());
    return 2;
}

int RunBadFiles(const std::vector<std::string>& args)
{
    Figures figures("bad-files");
    const WorkFolder folder(args);
    const std::string cut = std::to_string(NumberOption(args, "--cut", BadFilePlan{}.mostCut));
    const std::string flips = std::to_string(NumberOption(args, "--flips", BadFilePlan{}.flipRuns));
    const std::string seed = std::to_string(NumberOption(args, "--seed", BadFilePlan{}.seed));
    figures.Add("cut at every length below (bytes); flip runs per kind", cut + "; " + flips);
    unsigned long long crashes = 0;
    fs::create_directories(folder.File("scratch"));
    for (const FileKind& kind : InputFileKinds(folder.File("scratch"))) {
        const std::string kindFolder = folder.File(kind.name);
        const std::string errors = kindFolder + ".err";
        fs::create_directories(kindFolder);
        Child reader = SpawnSelf({"bad-file-reader", "--kind", kind.name, "--folder", kindFolder, "--cut", cut,
                                  "--flips", flips, "--seed", seed},
                                 false, errors);
        std::string pending;
        std::optional<std::string> line;
        unsigned long long tried = 0, refused = 0, read = 0;
        bool counted = false;
        while (!counted &&
               (line = ReadLine(reader.out, pending,
                                std::chrono::duration_cast<std::chrono::milliseconds>(kReaderBound)))) {
            if (line->starts_with("fault "))
                figures.Expect(false, line->substr(6));
            else if (line->starts_with("counts "))
                counted = static_cast<bool>(std::istringstream(line->substr(7)) >> tried >> refused >> read);
        }
        const auto status = ReapWithin(reader, std::chrono::seconds(10));
        const bool crashed = status && WIFSIGNALED(*status);
        crashes += crashed ? 1 : 0;
        figures.Add(kind.name + ": files tried / refused / read / crashes",
                    std::to_string(tried) + " / " + std::to_string(refused) + " / " + std::to_string(read) + " / " +
                        (crashed ? "1" : "0"));
        if (crashed)
            figures.Expect(false,
                           kind.name + ": the reading crashed (signal " + std::to_string(WTERMSIG(*status)) +
                               ") on the file left in " + kindFolder + " (kept with --folder)");
        else
            figures.Expect(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0 && counted,
                           kind.name + ": the reading did not finish (its standard error is in " + errors + ")");
    }
    figures.Add("crashes", crashes);
    return figures.ExitCode();
}

} // namespace reliability
