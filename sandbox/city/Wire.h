/*
 * Declares the functions that turn city records into protocol messages, and the two that send
 * them. The city is taken as const throughout, so a caller changes its records itself and then
 * sends the result.
 */
#pragma once

#include "protocol/messages/Fwd.h"
#include "sandbox/city/City.h"

/// The city's records as the protocol carries them.
namespace sandbox::wire {

Ptr<cspb::Asset> Asset(int64_t id, int64_t total);
std::vector<Ptr<cspb::IDVal>> Amounts(const std::vector<XCfg::AssetAdd>& amounts);

Ptr<cspb::CityUnitInfo> Unit(const City& city, const Building& building);
Ptr<cspb::CityUnitInfo> Unit(const City& city, const Worker& worker);
// The group is needed besides the point because the message names the group's id and kind.
Ptr<cspb::CityUnitInfo> Unit(const City& city, const GatherGroup& group, const GatherPoint& point);
Ptr<cspb::CityUnitInfo> Unit(const City& city, const Spot& spot);

Ptr<cspb::WorkerStateInfo> State(const Worker& worker);
Ptr<cspb::WorkerHealthInfo> Health(const City& city, const Worker& worker);
Ptr<cspb::WorkerCfgInfo> Portrait(const Worker& worker);

void SendAdded(const City& city, std::vector<Ptr<cspb::CityUnitInfo>> units);
void SendRemoved(const City& city, std::vector<int64_t> ids);

} // namespace sandbox::wire
