// How the client library "loads the driver" when no daemon is there: the program's composition root (its
// main, or a test) registers a loader that returns the in-process driver. W32N_OpenControlChannel calls it
// once per load; W32N_Unload drops what it returned.
//
//   pcandis4::RegisterDriverLoader([host] { return host; });   // driver::InstallInProcess does this
//   pcandis4::RegisterDriverLoader(nullptr);                   // no driver to load any more
#pragma once

#include "platform/pcandis4/DriverEndpoint.h"

#include <functional>
#include <memory>

namespace pcandis4 {

using DriverLoader = std::function<std::shared_ptr<DriverEndpoint>()>;

// Replaces the loader; an empty one means there is no driver to load.
void RegisterDriverLoader(DriverLoader loader);
// The driver the loader gives, or null when there is no loader or it gives none.
std::shared_ptr<DriverEndpoint> LoadDriver();

} // namespace pcandis4
