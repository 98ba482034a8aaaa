#pragma once

#include "protocol/messages/Fwd.h"
#include "sandbox/city/City.h"

/// Workers fetch loads from groups of flotsam until the group is used up.
namespace sandbox::gathering {

/// Tells the player that a worker who is about to get another job leaves the group; nothing for other workers.
void AnnounceLeaving(const City& city, const Worker& worker);
/// The gatherers keep their group through a break, and the client sends them out again after it.
void TakeBreak(City& city);

void SendUnderWay(City& city);

void OnStart(City& city, const cspb::StartGatherMoveReq& request);
void OnResume(City& city, const cspb::RecoverGatherReq& request);
void OnArrive(City& city, const cspb::WorkerArriveGatherReq& request);
void OnCancel(City& city, const cspb::CancelWorkerGatherReq& request);
void Tick(City& city);

} // namespace sandbox::gathering
