/*
 * Describes the canteen's layout to the reflection system by tying each member to a name, starting
 * with QueueInfo, of which the two line fields hold lists; a member added to the layout needs its
 * own entry here.
 */
#include "game/management/CanteenConfig.h"

#include "engine/reflect/Reflect.h"

namespace Q7::ScriptGame {

void CanteenConfig::RegisterType()
{
    Reflect<QueueInfo>("QueueInfo").Field("Queue", &QueueInfo::Queue);
    Reflect<CanteenConfig, Asset>("CanteenConfig")
        .Field("CanteenPos", &CanteenConfig::CanteenPos)
        .Field("CanteenDoorPos", &CanteenConfig::CanteenDoorPos)
        .Field("minDelayMs", &CanteenConfig::minDelayMs)
        .Field("maxDelayMs", &CanteenConfig::maxDelayMs)
        .Field("delayWeightCurve", &CanteenConfig::delayWeightCurve)
        .Field("MealArea", &CanteenConfig::MealArea)
        .Field("MealQueue", &CanteenConfig::MealQueue)
        .Field("TicketQueue", &CanteenConfig::TicketQueue);
}

} // namespace Q7::ScriptGame
