#pragma once

#include "base/math/Vector3.h"
#include "protocol/messages/Fwd.h"
#include "script/Fwd.h"

#include <cstdint>
#include <functional>
#include <map>

namespace Q7::ScriptCore {

/// One unit of the world map that the server reports in view, around the server's record of it. Main thread only.
class LMapEntity : public Object
{
public:
    // Each update logs an assertion when the record names another unit, and is applied all the same.
    virtual void SetEntityInfo(const Ptr<cspb::EntityInfo>& info);
    virtual void SetPosInfo(const cspb::PosInfo& info);
    virtual void SetPropertyInfo(const cspb::PropertyInfo& info);
    virtual int GetCfgId() const = 0;

    /// The record, shared with the message that brought it; none once the entity is cleared.
    Ptr<cspb::EntityInfo> EntityInfo;

    std::int64_t Id() const;
    cspb::MapUnitType Type() const;
    Ptr<cspb::Coord> Coord() const;
    Vector3 WorldPos() const;
    bool IsPlayerSelfOwned() const;
};

/// A troop of a player. It has no configuration of its own.
class LMapPlayerTroop final : public LMapEntity
{
public:
    int GetCfgId() const override { return 0; }
};

/// A player's city; its configuration is its level.
class LMapPlayerCity final : public LMapEntity
{
public:
    int GetCfgId() const override;
};

/// A resource site that troops gather at; its configuration is the site's row.
class LMapNpcGatherable final : public LMapEntity
{
public:
    int GetCfgId() const override;
};

namespace MapEntityDef {

using Factory = std::function<Ptr<LMapEntity>()>;

/// The logic class of each unit type that the client shows; the others get no entity.
const std::map<cspb::MapUnitType, Factory>& MapEntityClassTable();

} // namespace MapEntityDef

} // namespace Q7::ScriptCore
