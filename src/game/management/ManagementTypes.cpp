#include "game/management/ManagementTypes.h"

#include "game/management/BuildingInteractionConfig.h"
#include "game/management/CanteenConfig.h"

namespace Q7::ScriptGame {

void RegisterManagementTypes()
{
    BuildingInteractionConfig::RegisterType();
    CanteenConfig::RegisterType();
}

} // namespace Q7::ScriptGame
