#pragma once

#include "game/city/entity/LCityEntity.h"

namespace Q7::ScriptGame::City {

/// The logic half of a treasure, a small pile or a refugee spot: a footprint of one fixed size on the grid.
class LCityInteraction : public LCityEntity
{
public:
    static constexpr int32_t BlockRectId = 115801;

    void OnCreate(Ptr<cspb::CityUnitInfo> unitInfo) override;

protected:
    void OnSetPlaceInfo() override;
    void OnDestroy() override;
};

/// A refugee spot; its render half puts the refugees' workers on it.
class LCityRefugee final : public LCityInteraction
{};

} // namespace Q7::ScriptGame::City
