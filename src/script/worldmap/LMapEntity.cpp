/*
 * Wraps the server's record of a map unit and answers questions about it. Full updates replace the
 * record, while position and property updates replace one part inside it, so other holders of the
 * same record see the change. The getters read the record on each call and keep no copy. The table
 * at the end ties unit types to the classes that are made for them.
 */
#include "script/worldmap/LMapEntity.h"

#include "core/log/D.h"
#include "protocol/messages/base.h"
#include "protocol/messages/common.h"
#include "script/player/LPlayer.h"
#include "script/worldmap/MapUtil.h"

namespace Q7::ScriptCore {

// Null is accepted and clears the entity. The IDs are compared only when both an old and a new
// record exist, so the first record passes unchecked.
void LMapEntity::SetEntityInfo(const Ptr<cspb::EntityInfo>& info)
{
    if (EntityInfo && info && EntityInfo->ID != info->ID) {
        D::I().Assert(false, "实体修改【数据】信息时，ID 不一致，entity.id = {0}，EntityInfo.ID = {1}", EntityInfo->ID,
                      info->ID);
    }
    EntityInfo = info;
}

void LMapEntity::SetPosInfo(const cspb::PosInfo& info)
{
    if (EntityInfo && EntityInfo->ID != info.ID) {
        D::I().Assert(false, "实体修改【坐标】信息时，ID 不一致，entity.id = {0}，PosInfo.ID = {1}", EntityInfo->ID,
                      info.ID);
    }
    EntityInfo->position = info.pos;
}

void LMapEntity::SetPropertyInfo(const cspb::PropertyInfo& info)
{
    if (EntityInfo && EntityInfo->ID != info.ID) {
        D::I().Assert(false, "实体修改【属性】信息时，ID 不一致，entity.id = {0}，PropertyInfo.ID = {1}",
                      EntityInfo->ID, info.ID);
    }
    EntityInfo->property = info.property;
}

// Needs a record; callers that may hold a cleared entity check EntityInfo first.
std::int64_t LMapEntity::Id() const
{
    return EntityInfo->ID;
}

cspb::MapUnitType LMapEntity::Type() const
{
    return EntityInfo->type;
}

// Needs a record with its position part filled in; WorldPos rests on this too.
Ptr<cspb::Coord> LMapEntity::Coord() const
{
    return EntityInfo->position->position;
}

Vector3 LMapEntity::WorldPos() const
{
    return MapUtil::CoordToPosition(*Coord());
}

// False, rather than an error, when the record or its owner is absent.
bool LMapEntity::IsPlayerSelfOwned() const
{
    return EntityInfo && EntityInfo->owner && EntityInfo->owner->ID == LPlayer::I().PlayerId;
}

int LMapPlayerCity::GetCfgId() const
{
    // The conditional yields a temporary Ptr, which the const reference keeps alive until the
    // method returns.
    const Ptr<cspb::PropertyUnion>& property = EntityInfo ? EntityInfo->property : nullptr;
    // A city of level 7 gives 7; without a record, or without the city part, the result is 0.
    return property && property->playerCity ? property->playerCity->level : 0;
}

int LMapNpcGatherable::GetCfgId() const
{
    const Ptr<cspb::PropertyUnion>& property = EntityInfo ? EntityInfo->property : nullptr;
    return property && property->npcGather ? property->npcGather->cfgID : 0;
}

namespace MapEntityDef {

// Built on the first call and then shared. A new entity class needs an entry here, or
// NewEntityObject logs an error and makes nothing for its type. The factories return entities
// without a record, which the caller fills in.
const std::map<cspb::MapUnitType, Factory>& MapEntityClassTable()
{
    static const std::map<cspb::MapUnitType, Factory> table = {
        {cspb::MapUnitType::MapUnitPlayerTroop, [] { return Ptr<LMapEntity>(New<LMapPlayerTroop>()); }},
        {cspb::MapUnitType::MapUnitPlayerCity, [] { return Ptr<LMapEntity>(New<LMapPlayerCity>()); }},
        {cspb::MapUnitType::MapUnitNpcGatherable, [] { return Ptr<LMapEntity>(New<LMapNpcGatherable>()); }},
    };
    return table;
}

} // namespace MapEntityDef
} // namespace Q7::ScriptCore
