#pragma once

#include "base/object/Object.h"
#include "game/Fwd.h"
#include "game/city/block/PlaceInfo.h"
#include "game/city/entity/CityEntityTypes.h"

namespace cspb {
class CityUnitInfo;
class Coord;
} // namespace cspb

namespace Q7::ScriptGame::City {

/// The logic half of a city entity: the server's record of the unit (kept, not copied), its footprint and its state.
/// Each kind of unit derives its own. Main thread.
class LCityEntity : public base::Object
{
public:
    /// Stores the record and works out the state, quietly.
    virtual void OnCreate(Ptr<cspb::CityUnitInfo> unitInfo);
    /// A newer record of the same unit; nothing else changes.
    virtual void SetEntityInfo(Ptr<cspb::CityUnitInfo> unitInfo);
    /// The state the entity should be in now.
    virtual CityEntityState GetCurrentState() const { return CityEntityState::Normal; }
    virtual int64_t MapId() const { return 0; }
    virtual int64_t BubbleId() const { return m_BubbleId; }
    virtual void SetBubbleId(int64_t id) { m_BubbleId = id; }

    /// Takes the current state; with `notify`, a change raises `TEventCityEntityUpdate`.
    void RefreshState(bool notify);
    void SetPlaceInfo(const City::PlaceInfo& placeInfo, bool notify);
    void Destroy() { OnDestroy(); }

    /// These read the record: 0 and none once it is gone.
    int64_t ID() const;
    int32_t CfgID() const;
    int32_t UnitType() const;
    Ptr<cspb::Coord> Pos() const;
    int32_t Dir() const;

    Ptr<cspb::CityUnitInfo> UnitInfo;
    CityEntityState State = CityEntityState::None;
    City::PlaceInfo PlaceInfo;

protected:
    friend class CityEntityMgr;

    /// Kinds write their footprint into the grid here.
    virtual void OnSetPlaceInfo() {}
    /// Kinds release their own data first; the base drops the record.
    virtual void OnDestroy();

private:
    int64_t m_BubbleId = 0;
};

} // namespace Q7::ScriptGame::City
