/*
 * Builds the list of touches the map sees from an installed source and an optional hijacker, which
 * is asked in the source's place for both the count and the touches. Both public queries go
 * through Shown, which rebuilds the list on each call from process-wide state. That state
 * remembers releases already seen, so repeated queries in one frame still show a release, while
 * one that lingers in the source drops out afterwards.
 */
#include "map/touch/MapTouchManager.h"

#include "base/object/Immortal.h"
#include "engine/loop/Time.h"

#include <map>
#include <stdexcept>
#include <vector>

namespace QEL::Map {
namespace {

/// When a finger's release was first seen, and where.
struct SeenRelease
{
    int frame = 0;
    Vector2 position;
};

struct Installed
{
    std::shared_ptr<IMapTouchManager> Impl;
    std::shared_ptr<IMapTouchHijacker> Hijacker;
    // Keyed by finger id. An entry lasts until that finger is seen in another state or a service
    // is replaced.
    std::map<int, SeenRelease> releases;
    std::vector<Ptr<IMapTouch>> shown;
};

Installed& Services()
{
    return Immortal<Installed>();
}

int RawCount(const Installed& services)
{
    if (services.Hijacker) {
        // The hijacker is asked even when no source is installed, and then receives null.
        return services.Hijacker->touchCount(services.Impl.get());
    }
    return services.Impl ? services.Impl->touchCount() : 0;
}

Ptr<IMapTouch> RawTouch(const Installed& services, int index)
{
    if (services.Hijacker) {
        return services.Hijacker->GetTouch(services.Impl.get(), index);
    }
    if (!services.Impl) {
        throw std::out_of_range("no map touches are installed");
    }
    return services.Impl->GetTouch(index);
}

/// The touches of this frame. A source may keep a lifted finger until the next press; the map sees its release in
/// the frame in which it came only, and no touch after that.
const std::vector<Ptr<IMapTouch>>& Shown()
{
    Installed& services = Services();
    const int frame = Time::FrameCount();
    services.shown.clear();
    const int count = RawCount(services);
    for (int i = 0; i < count; ++i) {
        Ptr<IMapTouch> touch = RawTouch(services, i);
        // Skipping nulls means an index into the shown list can differ from the source's own.
        if (!touch) {
            continue;
        }
        if (touch->state() != MapTouchState::Release) {
            // Forgetting the old release lets the finger's next one count as new, even at the same
            // position.
            services.releases.erase(touch->fingerId());
            services.shown.push_back(std::move(touch));
            continue;
        }
        const auto seen = services.releases.find(touch->fingerId());
        // A release first seen in frame 10 is shown by every call in frame 10 and hidden from
        // frame 11 on. A changed position counts as another release.
        if (seen == services.releases.end() || seen->second.position != touch->position()) {
            services.releases[touch->fingerId()] = {frame, touch->position()};
            services.shown.push_back(std::move(touch));
        } else if (seen->second.frame == frame) {
            services.shown.push_back(std::move(touch));
        }
    }
    return services.shown;
}

} // namespace

void MapTouchManager::SetTouchManagerImpl(std::shared_ptr<IMapTouchManager> impl)
{
    Services().Impl = std::move(impl);
    // Releases remembered from the old source must not hide those of the new one, which may use
    // the same finger ids.
    Services().releases.clear();
}

void MapTouchManager::SetHijacker(std::shared_ptr<IMapTouchHijacker> hijacker)
{
    Services().Hijacker = std::move(hijacker);
    Services().releases.clear();
}

int MapTouchManager::touchCount()
{
    return static_cast<int>(Shown().size());
}

Ptr<IMapTouch> MapTouchManager::GetTouch(int index)
{
    const Installed& services = Services();
    if (!services.Impl && !services.Hijacker) {
        throw std::out_of_range("no map touches are installed");
    }
    const std::vector<Ptr<IMapTouch>>& shown = Shown();
    if (index < 0 || index >= static_cast<int>(shown.size())) {
        throw std::out_of_range("no map touch " + std::to_string(index));
    }
    return shown[static_cast<size_t>(index)];
}

} // namespace QEL::Map
