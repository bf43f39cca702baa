// Recordings made from a stand-in kernel: the miniport is taken through every request a program makes of
// it, and each exchange is written as a recording line.
#pragma once

#include "KernelMessages.h"

#include <memory>
#include <ostream>

namespace nlbuild {

void RecordScene(const std::shared_ptr<StandInKernel>& kernel, std::shared_ptr<std::ostream> out);

} // namespace nlbuild
