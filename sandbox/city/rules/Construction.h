#pragma once

#include "config/tables/Fwd.h"
#include "protocol/messages/Fwd.h"
#include "sandbox/city/City.h"

/// Raising and upgrading buildings, through the one build queue.
namespace sandbox::construction {

Ptr<XCfg::BuildingLevel> LevelOf(const City& city, const Building& building);
/// The first finished building of a kind, or null.
const Building* FindKind(const City& city, int kind);

void SendQueue(const City& city);

void OnCreate(City& city, const cspb::CreateBuildingReq& request);
void OnUpgrade(City& city, const cspb::UpgradeBuildingReq& request);
void OnBuilderArrived(City& city, const cspb::StartBuildReq& request);
void OnSpeedUp(City& city, const cspb::DiamondSpeedupReq& request);
void Tick(City& city);

} // namespace sandbox::construction
