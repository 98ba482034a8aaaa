/*
 * Looks up a display key's asset path in the shared DisplayKeyMap and logs why when there is none
 * to give.
 */
#include "core/resource/DisplayKeyExtension.h"

#include "core/singleton/SingletonConfig.h"

namespace QEL {

std::string DisplayKeyExtension::ToDisplayKeyAssetPath(int displayKey, DisplayKeyType type)
{
    const Ptr<DisplayKeyMap> map = SingletonConfig<DisplayKeyMap>::I();
    if (!map || !map->Paths.contains(displayKey)) {
        D::Error("[DisplayKey] key {0}  {1} not found!", displayKey, type);
        return {};
    }
    // The check above has ruled out an unknown key, for which at would throw.
    const std::string* path = map->Paths.at(displayKey).Find(type);
    if (!path) {
        D::I().Warning("[DisplayKey] DisplayKeyType {0} not found!", type);
        return {};
    }
    if (path->empty()) {
        D::I().Warning("[DisplayKey] path is empty! (key:{0} type:{1})", displayKey, type);
    }
    return *path;
}

} // namespace QEL
