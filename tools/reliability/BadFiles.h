// Input files spoilt the two ways a disk or a hand spoils them, cut short and with bytes flipped, and the
// check that the program's reading of each either reads it or refuses it with a message that names the
// file, leaving its folder as it was. The bad-files campaign and its short form in the tests share it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace reliability {

using Bytes = std::vector<char>;

// What the program made of one file.
struct Reading {
    bool refused = false;
    std::string message; // what the user was shown of the refusal
};

// One kind of input file: a sound example, the name its file has, and the reading its program does.
struct FileKind {
    std::string name;     // the kind, one word: "scenario", "eeprom-words"
    std::string fileName; // the bad file's name in the folder; the refusal must name it
    Bytes sound;
    // Puts what the reading needs besides the file into the folder (the CAB an INI names), once.
    std::function<void(const std::filesystem::path& folder)> prepare;
    std::function<Reading(const std::filesystem::path& file)> read;
};

// Which bad files are tried: every length below everyCut, then every stride-th length, up to
// min(mostCut, the sound size); then flipRuns copies with 1 to 8 bytes flipped at random.
struct BadFilePlan {
    std::size_t everyCut = 4096;
    std::size_t stride = 1;
    std::size_t mostCut = 4096;
    unsigned long flipRuns = 200;
    unsigned seed = 1;
};

struct BadFileCounts {
    unsigned long long tried = 0;
    unsigned long long refused = 0;
    unsigned long long read = 0;
};

// A fault: which file (its cut or flip) and what was wrong.
using BadFileFault = std::function<void(const std::string& what)>;

// Tries the plan's bad files of kind in folder, one at a time under kind.fileName, and hands each fault to
// fault: a refusal that does not name the file, or one after which the folder is not as it was.
BadFileCounts TryBadFiles(const FileKind& kind, const std::filesystem::path& folder, const BadFilePlan& plan,
                          const BadFileFault& fault);

// bytes with 1 to 8 of them (at random places) changed to other values.
Bytes Flipped(Bytes bytes, std::mt19937& random);

} // namespace reliability
