/*
 * Registers the marker components for reflection; two expose their single field, while the outline
 * and screen point markers carry no data.
 */
#include "map/editor/MapMarkers.h"

#include "engine/reflect/Reflect.h"

namespace QEL::Map {

void RegisterMapMarkers()
{
    Reflect<ObjectLoadingControl, Component>("ObjectLoadingControl")
        .Field("maxVisibleQuality", &ObjectLoadingControl::maxVisibleQuality);
    Reflect<ObjectTag, Component>("ObjectTag").Field("objectTag", &ObjectTag::objectTag);
    Reflect<PrefabOutline, Component>("PrefabOutline");
    Reflect<ScreenPoint, Component>("ScreenPoint");
}

} // namespace QEL::Map
