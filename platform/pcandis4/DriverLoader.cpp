#include "platform/pcandis4/DriverLoader.h"

#include <mutex>
#include <utility>

namespace pcandis4 {

namespace {
std::mutex& LoaderMutex()
{
    static std::mutex mutex;
    return mutex;
}
DriverLoader& Loader()
{
    static DriverLoader loader;
    return loader;
}
} // namespace

void RegisterDriverLoader(DriverLoader loader)
{
    std::lock_guard lock(LoaderMutex());
    Loader() = std::move(loader);
}

std::shared_ptr<DriverEndpoint> LoadDriver()
{
    DriverLoader loader;
    {
        std::lock_guard lock(LoaderMutex());
        loader = Loader();
    }
    return loader ? loader() : nullptr;
}

} // namespace pcandis4
