#include "map/editor/DrawBounds.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "map/geometry/GameObjectBoundsCalculator.h"
#include "map/utils/Utils.h"

namespace QEL::Map {

void DrawBounds::RegisterType()
{
    Reflect<DrawBounds, Component>("DrawBounds")
        .Field("bounds", &DrawBounds::bounds)
        .Field("color", &DrawBounds::color)
        .Field("worldSpace", &DrawBounds::worldSpace);
}

Bounds DrawBounds::OutlinedBounds() const
{
    return worldSpace ? bounds : Utils::TransformBounds(bounds, GetNode());
}

void DrawRendererBounds::RegisterType()
{
    // The script core has a component of this name that culls by set bounds; the map's is registered apart.
    Reflect<DrawRendererBounds, Component>("MapDrawRendererBounds")
        .Field("wholeBounds", &DrawRendererBounds::wholeBounds)
        .Field("calculateBounds", &DrawRendererBounds::calculateBounds);
}

void DrawRendererBounds::CalculateBounds()
{
    if (calculateBounds) {
        wholeBounds = GameObjectBoundsCalculator::CalculateBounds(GetNode(), false).bounds;
    }
}

} // namespace QEL::Map
