#include "map/navigation/INavigationMap.h"

#include <mutex>

namespace QEL::Map {
namespace {

std::mutex s_Lock;
std::shared_ptr<INavigationMap> s_Current;

} // namespace

std::shared_ptr<INavigationMap> INavigationMap::current()
{
    const std::scoped_lock lock(s_Lock);
    return s_Current;
}

void INavigationMap::SetCurrent(std::shared_ptr<INavigationMap> map)
{
    const std::scoped_lock lock(s_Lock);
    s_Current = std::move(map);
}

} // namespace QEL::Map
