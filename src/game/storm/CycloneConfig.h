#pragma once

#include "base/math/Vector3.h"
#include "engine/assets/Asset.h"
#include "game/Fwd.h"

#include <vector>

namespace Q7::ScriptGame::Cyclone {

/// The cyclone's tuning, reached as `SingletonConfig<CycloneConfig>::OrDefaults()`.
class CycloneConfig final : public Asset
{
public:
    static void RegisterType();

    /// Where the tutorial's cyclone stands on the exploration sea at each of its stages.
    std::vector<Vector3> FTECycloneStage{{318, 0.5F, 92}, {361, 0.5F, 146}, {289, 0.5F, 206}, {207, 0.5F, 311}};
    /// Distance units per second while a countdown closes to a lower start distance.
    float CycloneStageTransitionSpeed = 0.5F;
};

} // namespace Q7::ScriptGame::Cyclone
