#pragma once

#include "game/city/building/LBuilding.h"

namespace Q7::ScriptGame::City {

/// The paddle wheel, which arrives broken and is repaired in upgrade steps: below its last level it waits for the
/// next step instead of standing finished. Main thread only.
class LPaddleWheel : public LBuilding
{
public:
    static constexpr int32_t paddleWheelUpgradeMaxLevel = 4;

    CityEntityState GetCurrentState() const override;
    /// Only the repaired wheel shows its details.
    bool IsBuildingReadyForDetail() const override { return Level() > paddleWheelUpgradeMaxLevel - 1; }

    bool IsPaddleWheelRepairDone() const { return Level() == paddleWheelUpgradeMaxLevel; }
    /// The player holds what the next repair step costs.
    bool IsPaddleWheelUpgradeReady() const;
    /// Before the last level a running step is `Repairing` and anything else waits for the next one.
    CityEntityState GetPaddleRepairState(CityEntityState curState) const;
};

} // namespace Q7::ScriptGame::City
