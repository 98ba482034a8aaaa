/*
 * Keeps one process-wide function that supplies the current map, guarded by a mutex so that it can
 * be replaced while other threads ask.
 */
#include "map/navigation/INavigationMap.h"

#include <mutex>

namespace QEL::Map {
namespace {

std::mutex s_Lock;
std::function<std::shared_ptr<INavigationMap>()> s_Source;

} // namespace

std::shared_ptr<INavigationMap> INavigationMap::current()
{
    // The function is copied under the lock and called after it is released, so it may call back
    // into this class without deadlock.
    std::function<std::shared_ptr<INavigationMap>()> source;
    {
        const std::scoped_lock lock(s_Lock);
        source = s_Source;
    }
    return source ? source() : nullptr;
}

void INavigationMap::SetCurrentSource(std::function<std::shared_ptr<INavigationMap>()> source)
{
    const std::scoped_lock lock(s_Lock);
    s_Source = std::move(source);
}

} // namespace QEL::Map
