#pragma once

#include "game/city/entity/ICityEntityFactory.h"

#include <vector>

namespace Q7::ScriptGame::City {

/// The one factory of the units that workers interact with (treasures, short gathers, refugees, sharks, drifting
/// buildings): each kind adds its classes to `UnitClassMap` once, at start-up. Main thread.
class CityInteractionFactory final : public ICityEntityFactory
{
public:
    static void Register(CityUnitTypeOf unitType, CityEntityClassPair classes);
    /// Whether the unit type is one of those of `UnitClassMap`.
    static bool IsInteractionType(int32_t unitType);

    struct Entry
    {
        CityUnitTypeOf UnitType;
        CityEntityClassPair Classes;
    };
    /// The classes of every kind, to be put back by `Restore`, as a test does that registered classes of its own.
    static std::vector<Entry> Registered() { return UnitClassMap(); }
    static void Restore(std::vector<Entry> entries) { UnitClassMap() = std::move(entries); }

    /// None for a unit type outside the map.
    Ptr<LCityEntity> CreateLCitiEntity(const cspb::CityUnitInfo& unitInfo) override;
    Ptr<RCityEntity> CreateRCityEntity(const cspb::CityUnitInfo& unitInfo) override;

private:
    static std::vector<Entry>& UnitClassMap();
    static const CityEntityClassPair* Find(int32_t unitType);
};

} // namespace Q7::ScriptGame::City
