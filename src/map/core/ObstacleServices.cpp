/*
 * Hands out the shared factory by reference, so creators set on it reach later callers.
 */
#include "map/core/ObstacleServices.h"

#include "base/object/Immortal.h"

namespace QEL::Map {

MapObstacleFactory& MapObstacleFactory::Installed()
{
    return Immortal<MapObstacleFactory>();
}

} // namespace QEL::Map
