/*
 * Takes a built widget apart: the owned objects are deinitialised while all of them still exist,
 * and only then released.
 */
#include "game/kit/widget/WidgetContainer.h"

#include "core/resource/ResourceMgr.h"
#include "engine/scene/Destroy.h"

namespace Q7::ScriptGame {

void WidgetContainer::DeInit()
{
    for (const Ptr<Object>& owned : objects) {
        if (auto* deInit = dynamic_cast<IDeInit*>(owned.Get())) {
            deInit->DeInit();
        }
    }
    // Copied before the view is released, because the unload below still needs the path.
    const std::string assetPath = view ? view->AssetPath() : std::string();
    widget = nullptr;
    view = nullptr;
    objects.clear();
    if (!assetPath.empty()) {
        ResourceMgr::UnloadAsset(assetPath);
    }
    if (go) {
        engine::Destroy(go);
    }
    go = nullptr;
}

} // namespace Q7::ScriptGame
