#pragma once

#include <cstdint>

namespace Q7::ScriptGame::City {

/// Where a city entity stands in its life; the same for every kind.
enum class CityEntityState : int32_t
{
    None = 0,
    Placing = 1,
    WorkerPreparing = 2,
    ReadyToBuild = 3,
    Build = 4,
    Upgrading = 5,
    Destroying = 6,
    Damaged = 7,
    Normal = 8,
    InOperation = 9,
    UpgradePreparing = 10,
    UpgradeReady = 11,
    RepairPrepare = 12,
    RepairReady = 13,
    Repairing = 14,
};

/// What the player is doing in the city.
enum class CityPlayState : int32_t
{
    None = 0,
    Normal = 1,
    Placing = 2,
    Edit = 3,
};

/// The answer of an entity to a tap: flags.
enum class CityEntityClickOptions : int32_t
{
    None = 0,
    Disable = 1,
    Selected = 2,
    Clickable = 4,
};

} // namespace Q7::ScriptGame::City
