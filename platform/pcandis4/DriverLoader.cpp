#include "platform/pcandis4/DriverLoader.h"

#include "platform/pcandis4/Hook.h"

#include <utility>

namespace pcandis4 {

namespace {
Hook<DriverLoader>& Loader()
{
    static Hook<DriverLoader> loader;
    return loader;
}
} // namespace

void RegisterDriverLoader(DriverLoader loader)
{
    Loader().Set(std::move(loader));
}

std::shared_ptr<DriverEndpoint> LoadDriver()
{
    const DriverLoader loader = Loader().Get();
    return loader ? loader() : nullptr;
}

} // namespace pcandis4
