/*
 * Keeps one list that pairs unit types with the functions that make their logic and render halves,
 * and creates entities from it. Find resolves each entry's type when it looks, so an entry may be
 * registered by named constant and still match the plain number in a record. A linear search
 * serves every lookup, and creation gives none when no entry matches.
 */
#include "game/city/entity/CityInteractionFactory.h"

#include "config/tables/city.h"
#include "game/city/entity/LCityEntity.h"
#include "game/city/entity/RCityEntity.h"
#include "protocol/messages/city.h"

namespace Q7::ScriptGame::City {

int32_t ResolveUnitType(const CityUnitTypeOf& type)
{
    if (const auto* fixed = std::get_if<int32_t>(&type)) {
        return *fixed;
    }
    // Calls the getter that the variant points to on the constants' singleton, so the number is
    // read at each call and not at registration.
    return (XCfg::CityUnitType::I().*std::get<0>(type))();
}

std::vector<CityInteractionFactory::Entry>& CityInteractionFactory::UnitClassMap()
{
    static std::vector<Entry> map;
    return map;
}

void CityInteractionFactory::Register(CityUnitTypeOf unitType, CityEntityClassPair classes)
{
    for (Entry& entry : UnitClassMap()) {
        // Compares the variants, not the resolved numbers: a constant and a plain number of equal
        // value stay two entries, and Find takes the earlier.
        if (entry.UnitType == unitType) {
            entry.Classes = std::move(classes);
            return;
        }
    }
    UnitClassMap().push_back({unitType, std::move(classes)});
}

const CityEntityClassPair* CityInteractionFactory::Find(int32_t unitType)
{
    for (const Entry& entry : UnitClassMap()) {
        if (ResolveUnitType(entry.UnitType) == unitType) {
            return &entry.Classes;
        }
    }
    return nullptr;
}

bool CityInteractionFactory::IsInteractionType(int32_t unitType)
{
    return Find(unitType) != nullptr;
}

Ptr<LCityEntity> CityInteractionFactory::CreateLCitiEntity(const cspb::CityUnitInfo& unitInfo)
{
    const CityEntityClassPair* classes = Find(unitInfo.unitType);
    return classes ? classes->MakeL() : nullptr;
}

Ptr<RCityEntity> CityInteractionFactory::CreateRCityEntity(const cspb::CityUnitInfo& unitInfo)
{
    const CityEntityClassPair* classes = Find(unitInfo.unitType);
    return classes ? classes->MakeR() : nullptr;
}

} // namespace Q7::ScriptGame::City
