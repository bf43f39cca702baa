// The harness's findings: each figure is a line "part<TAB>name<TAB>value" on standard output, for
// scripts/reliability.sh to gather into one table; each failed expectation a line on standard error.
#pragma once

#include <string>

namespace reliability {

class Figures {
public:
    explicit Figures(std::string part) : m_part(std::move(part)) {}

    void Add(const std::string& name, const std::string& value) const;
    void Add(const std::string& name, unsigned long long value) const { Add(name, std::to_string(value)); }
    // Counts a failure when `held` is false; the exit code is 1 once any expectation failed.
    bool Expect(bool held, const std::string& what);
    int ExitCode() const { return m_failures == 0 ? 0 : 1; }

private:
    std::string m_part;
    unsigned m_failures = 0;
};

} // namespace reliability
