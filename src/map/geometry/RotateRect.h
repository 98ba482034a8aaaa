#pragma once

#include "base/math/Rect.h"
#include "map/Fwd.h"

namespace QEL::Map {

class MapLayerData;

/// Ground rectangles between the world and a turned layer's own space.
class RotateRect
{
public:
    /// The rectangle itself for a layer that is not turned; else the upright bounds of its four corners turned back
    /// about the layer's centre.
    static Rect ToUnrotatedSpace(const Rect& worldRect, const MapLayerData& layerData);
};

} // namespace QEL::Map
