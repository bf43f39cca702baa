// A failure of the registry store: the system error code the call returns and a readable text that
// names the store file. SQLite and file errors surface as this; a missing key or value does not.
#pragma once

#include "platform/win/WinTypes.h"

#include <stdexcept>
#include <string>

namespace win {

class RegistryFailure : public std::runtime_error {
public:
    RegistryFailure(LONG code, const std::string& text) : std::runtime_error(text), m_code(code) {}
    LONG Code() const { return m_code; }

private:
    LONG m_code;
};

} // namespace win
