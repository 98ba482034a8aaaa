#pragma once

#include "game/city/entity/LCityEntity.h"

namespace Q7::ScriptGame::City {

/// The logic half of a gather point: its footprint on the grid, and the bubble that its group shares. Main thread.
class LCityGather final : public LCityEntity
{
public:
    void OnCreate(Ptr<cspb::CityUnitInfo> unitInfo) override;
    /// The group's bubble, shared by all its points.
    int64_t BubbleId() const override;

protected:
    void OnSetPlaceInfo() override;
    void OnDestroy() override;
};

} // namespace Q7::ScriptGame::City
