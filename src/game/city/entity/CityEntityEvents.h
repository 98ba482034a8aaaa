#pragma once

#include "base/object/Object.h"
#include "game/Fwd.h"
#include "game/city/entity/CityEntityTypes.h"

#include <cstdint>

namespace Q7::ScriptGame::City {
class ICityEntityEvent;
class RCityEntity;
} // namespace Q7::ScriptGame::City

namespace Q7::ScriptGame::City::Event {

/// The render entity's model has arrived and its collider is known; the sender is the entity.
struct TEventRCityEntityLoaded
{
    Ref<RCityEntity> Entity;
};

/// A tap reached an entity that takes taps; the sender is the entity.
struct TEventCityEntityClick
{
    Ref<RCityEntity> Entity;
};

/// The city input selected or let go an entity; the sender is the entity.
struct TEventCityEntitySelect
{
    Ref<RCityEntity> Entity;
    bool IsSelect = false;
};

/// The selection as the entity and each component heard it; the sender is the receiver, valid during the raise.
struct TEventCityEntitySelet
{
    bool IsSelect = false;
    bool IsClick = false;
    ICityEntityEvent* Entity = nullptr;
};

// Raised by the entity manager, which is the sender.

struct TEventLCityBuildingCreate
{
    int64_t BuildingID = 0;
    int32_t BuildingCfgID = 0;
};

struct TEventLCityWorkerCreate
{
    int64_t WorkerID = 0;
};

struct TEventLCityGatherCreate
{
    int64_t GatherID = 0;
};

struct TeventLCityInteractionCreate
{
    int64_t InteractionID = 0;
};

struct TEventLCityBuildingUpdate
{
    int64_t BuildingID = 0;
    int32_t BuildingCfgID = 0;
    int32_t BuildingLevel = 0;
};

struct TEventLCityWorkerUpdate
{
    int64_t WorkerID = 0;
};

struct TEventLCityGatherUpdate
{
    int64_t GatherID = 0;
};

struct TeventLCityInteractionUpdate
{
    int64_t InteractionID = 0;
};

/// A render entity was made, or re-linked to a newer logic entity.
struct TEventRCityEntityCreateOrUpdate
{
    Ref<RCityEntity> Entity;
};

/// A render entity is about to be destroyed.
struct TEventRCityEntityDelete
{
    Ref<RCityEntity> Entity;
};

/// A unit is gone; its type is 0 when no logic entity was left of it.
struct TEventLCityEntityDelete
{
    int64_t ID = 0;
    int32_t UnitType = 0;
};

/// The city's play state changed; the sender is the scene root.
struct TEventCityPlayStateChange
{
    CityPlayState State = CityPlayState::None;
};

} // namespace Q7::ScriptGame::City::Event
