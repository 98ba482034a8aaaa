#pragma once

#include "config/tables/Fwd.h"
#include "protocol/messages/Fwd.h"
#include "sandbox/city/City.h"

/// Raising and upgrading buildings, each in a build queue of its own; the city opens more queues as it grows.
namespace sandbox::construction {

Ptr<XCfg::BuildingLevel> LevelOf(const City& city, const Building& building);
/// The first finished building of a kind, or null.
const Building* FindKind(const City& city, int kind);

/// Whether a queue works at the building.
bool IsBeingBuilt(const City& city, int64_t building);
/// Whether any queue works.
bool IsBuilding(const City& city);
/// Every queue that the city has, after opening those that have come due.
void SendQueues(City& city);

void OnCreate(City& city, const cspb::CreateBuildingReq& request);
void OnUpgrade(City& city, const cspb::UpgradeBuildingReq& request);
void OnBuilderArrived(City& city, const cspb::StartBuildReq& request);
void OnSpeedUp(City& city, const cspb::DiamondSpeedupReq& request);
void Tick(City& city);

} // namespace sandbox::construction
