#pragma once

#include "protocol/messages/Fwd.h"
#include "sandbox/city/City.h"

/// One worker swims out to a spot and works there for a while.
namespace sandbox::visits {

void SendUnderWay(const City& city);

void OnSetOut(City& city, const cspb::StartInteractionMoveReq& request);
void OnArrive(City& city, const cspb::WorkerArriveInteractionReq& request);
void OnFishingEnded(City& city, const cspb::ForkSharkGameFinishReq& request);
void Tick(City& city);

} // namespace sandbox::visits
