#include "map/touch/MapTouchManager.h"

#include "base/object/Immortal.h"

#include <stdexcept>

namespace QEL::Map {
namespace {

struct Installed
{
    std::shared_ptr<IMapTouchManager> Impl;
    std::shared_ptr<IMapTouchHijacker> Hijacker;
};

Installed& Services()
{
    return Immortal<Installed>();
}

} // namespace

void MapTouchManager::SetTouchManagerImpl(std::shared_ptr<IMapTouchManager> impl)
{
    Services().Impl = std::move(impl);
}

void MapTouchManager::SetHijacker(std::shared_ptr<IMapTouchHijacker> hijacker)
{
    Services().Hijacker = std::move(hijacker);
}

int MapTouchManager::touchCount()
{
    const Installed& services = Services();
    if (services.Hijacker) {
        return services.Hijacker->touchCount(services.Impl.get());
    }
    return services.Impl ? services.Impl->touchCount() : 0;
}

Ptr<IMapTouch> MapTouchManager::GetTouch(int index)
{
    const Installed& services = Services();
    if (services.Hijacker) {
        return services.Hijacker->GetTouch(services.Impl.get(), index);
    }
    if (!services.Impl) {
        throw std::out_of_range("no map touches are installed");
    }
    return services.Impl->GetTouch(index);
}

} // namespace QEL::Map
