/*
 * Holds a unit's record, state and footprint for the render half to read. OnCreate takes the
 * record before it works out the state, since a kind's GetCurrentState may read it. SetEntityInfo
 * leaves the state alone, so a caller that wants it updated calls RefreshState afterwards.
 */
#include "game/city/entity/LCityEntity.h"

#include "core/events/EventMgr.h"
#include "game/city/CityEvents.h"
#include "protocol/messages/city.h"

namespace Q7::ScriptGame::City {

void LCityEntity::OnCreate(Ptr<cspb::CityUnitInfo> unitInfo)
{
    UnitInfo = std::move(unitInfo);
    RefreshState(false);
}

void LCityEntity::SetEntityInfo(Ptr<cspb::CityUnitInfo> unitInfo)
{
    UnitInfo = std::move(unitInfo);
}

void LCityEntity::RefreshState(bool notify)
{
    const CityEntityState current = GetCurrentState();
    if (current == State) {
        return;
    }
    // Stored before the event, so that a handler reading State sees the new one.
    State = current;
    if (notify) {
        QEL::EventMgr::I().FireEvent(this, Event::TEventCityEntityUpdate{.Id = ID()});
    }
}

void LCityEntity::SetPlaceInfo(const City::PlaceInfo& placeInfo, bool notify)
{
    PlaceInfo = placeInfo;
    // The kind's hook runs before the event, so handlers find its work done.
    OnSetPlaceInfo();
    if (notify) {
        QEL::EventMgr::I().FireEvent(this, Event::TEventCityEntityUpdate{.Id = ID()});
    }
}

void LCityEntity::OnDestroy()
{
    UnitInfo = nullptr;
}

int64_t LCityEntity::ID() const
{
    return UnitInfo ? UnitInfo->unitID : 0;
}

int32_t LCityEntity::CfgID() const
{
    return UnitInfo ? UnitInfo->cfgID : 0;
}

int32_t LCityEntity::UnitType() const
{
    return UnitInfo ? UnitInfo->unitType : 0;
}

Ptr<cspb::Coord> LCityEntity::Pos() const
{
    return UnitInfo ? UnitInfo->pos : nullptr;
}

int32_t LCityEntity::Dir() const
{
    return UnitInfo ? UnitInfo->dir : 0;
}

} // namespace Q7::ScriptGame::City
