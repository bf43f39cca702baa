/*
 * Prints figures as tab-separated lines and counts failed expectations, which decide the exit
 * code.
 */
#include "tools/reliability/Figures.h"

#include <cstdio>

namespace reliability {

void Figures::Add(const std::string& name, const std::string& value) const
{
    std::printf("%s\t%s\t%s\n", m_part.c_str(), name.c_str(), value.c_str());
    // Output to a pipe is buffered in blocks; flushing passes each figure on as soon as it is
    // known.
    std::fflush(stdout);
}

// Hands `held` back, so that a caller can stop on a failure it cannot go on from.
bool Figures::Expect(bool held, const std::string& what)
{
    if (!held) {
        ++m_failures;
        std::fprintf(stderr, "%s: FAILED: %s\n", m_part.c_str(), what.c_str());
    }
    return held;
}

} // namespace reliability
