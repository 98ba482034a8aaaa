/*
 * Registers the cyclone asset's two tuning fields with the reflection system, each under the name
 * of its C++ member.
 */
#include "game/storm/CycloneConfig.h"

#include "engine/reflect/Reflect.h"

namespace Q7::ScriptGame::Cyclone {

void CycloneConfig::RegisterType()
{
    Reflect<CycloneConfig, Asset>("CycloneConfig")
        .Field("FTECycloneStage", &CycloneConfig::FTECycloneStage)
        .Field("CycloneStageTransitionSpeed", &CycloneConfig::CycloneStageTransitionSpeed);
}

} // namespace Q7::ScriptGame::Cyclone
