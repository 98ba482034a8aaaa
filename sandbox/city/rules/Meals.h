#pragma once

#include "protocol/messages/Fwd.h"
#include "sandbox/city/City.h"

/// The canteen's meals, and the kitchen that cooks for them.
namespace sandbox::meals {

void Begin(City& city);
void End(City& city);
/// The meal under way; empty between meals.
Ptr<cspb::WorkerEatingInfo> Current(const City& city);

/// Sets the cooks' own state to match the kitchen's, and returns those whose state changed.
std::vector<Worker*> UpdateCooks(City& city);
void SendKitchen(City& city);

void OnServe(City& city, const cspb::WorkerEatingReq& request);
void OnAskKitchen(City& city, const cspb::DistributionCenterInfoReq& request);
void OnCook(City& city, const cspb::DistributionCenterCookingReq& request);
void OnSetAutoCook(City& city, const cspb::DistributionCenterSetAutoCookReq& request);
void OnSetRation(City& city, const cspb::DistributionCenterAdjustReq& request);
void Tick(City& city);

} // namespace sandbox::meals
