#include "game/management/ManagementTypes.h"

#include "game/management/BuildingInteractionConfig.h"

namespace Q7::ScriptGame {

void RegisterManagementTypes()
{
    BuildingInteractionConfig::RegisterType();
}

} // namespace Q7::ScriptGame
