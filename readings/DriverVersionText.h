// The driver version as the About page shows it. The driver's installer stores "DriverVersion" as four
// dot-separated decimal numbers; the page shows them with fixed minimum widths (1.2.3.45 as
// 1.02.03.0045). The text comes from the registry, so anything may be in it.
#pragma once

#include "platform/win/CString.h"

#include <array>
#include <optional>
#include <string_view>

namespace readings {

// The four numbers at the start of text, read as "%d.%d.%d.%d" reads them (blanks before a number and
// a sign are allowed, text after the fourth number is ignored); nothing when text does not start with
// four such numbers or a number does not fit in an int.
std::optional<std::array<int, 4>> ScanVersionNumbers(std::u16string_view text);

// The stored version reformatted as "%d.%02d.%02d.%04d"; a text that does not hold four numbers is
// shown as it is stored.
CString FormatDriverVersion(const CString& stored);

} // namespace readings
