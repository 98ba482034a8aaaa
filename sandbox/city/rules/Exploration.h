#pragma once

#include "protocol/messages/Fwd.h"
#include "sandbox/city/City.h"

/// Boat teams of workers on the exploration sea: their crews, voyages, points and packages.
namespace sandbox::exploration {

/// The crews as allotments of exploration work, one per team, by the team's index.
std::vector<Ptr<cspb::WorkerAssignedInfo>> CrewAllotments(const City& city);

/// Part of the online state, before its end.
void SendOnline(City& city);

void OnAskMap(City& city, const cspb::AllExplorationReq& request);
void OnSaveCrew(City& city, const cspb::SaveExplorationTroopReq& request);
void OnProposeCrew(City& city, const cspb::GetUnitOneClickAssignedWorkersReq& request);
void OnStart(City& city, const cspb::StartExploreReq& request);
void OnComeBack(City& city, const cspb::ExplorationTroopComebackReq& request);
void OnSetAutoStation(City& city, const cspb::ExplorationStationChgReq& request);
void OnAskResearch(City& city, const cspb::ExplorationResearchInfosReq& request);
/// Opens teams and rings as the explore hut rises, and ends the legs whose time has come.
void Tick(City& city);

} // namespace sandbox::exploration
