#pragma once

#include "engine/scene/Node.h"
#include "game/Fwd.h"
#include "game/city/entity/CityEntityTypes.h"

#include <cstdint>

namespace Q7::ScriptGame::City {
class LPaddleWheel;
class RCityEntity;
} // namespace Q7::ScriptGame::City

namespace Q7::ScriptGame::City::Event {

/// The server finished a new building; the sender is the building manager.
struct TEventLCityBuildingCreateFinish
{
    int64_t BuildingID = 0;
    int32_t BuildingCfgID = 0;
};

/// A building's stage model followed a state change; the sender is its model component.
struct TEventBuildingModelCompStateChange
{
    Ref<RCityEntity> Entity;
    CityEntityState Pre = CityEntityState::None;
};

/// A building or an upgrade is done and its effect plays; the sender is the model component.
struct TEventBuildOrUpgradeFinishEffect
{
    Ref<engine::Node> Go;
};

/// The paddle wheel's state changed; the sender is its render entity.
struct TEventPaddleWheelStateUpdate
{
    Ref<LPaddleWheel> PaddleWheel;
};

} // namespace Q7::ScriptGame::City::Event
