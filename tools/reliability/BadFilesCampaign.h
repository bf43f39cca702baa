// Bad input files: every kind the programs read (FileKinds.h), cut short at every length up to 4 KiB and
// with bytes flipped at random, each read by its program's reading in a process of its own, so that a
// crash is counted against its kind rather than ending the campaign. Every refusal must name the file and
// leave its folder as it was.
#pragma once

#include <string>
#include <vector>

namespace reliability {

// Role of the reading process: --kind NAME --folder DIR [--cut N] [--flips N] [--seed S]; prints a line
// "fault WHAT" per fault and, at the end, "counts TRIED REFUSED READ".
int RunBadFileReader(const std::vector<std::string>& args);
// The campaign: [--folder DIR] [--cut N] [--flips N] [--seed S]: every cut shorter than N bytes (4096) and
// as many flip runs per kind (200).
int RunBadFiles(const std::vector<std::string>& args);

} // namespace reliability
