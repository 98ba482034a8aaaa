#include "game/exploration/ExplorationTypes.h"

#include "game/exploration/ExplorationConfig.h"

namespace Q7::ScriptGame {

void RegisterExplorationTypes()
{
    Exploration::ExplorationConfig::RegisterType();
}

} // namespace Q7::ScriptGame
