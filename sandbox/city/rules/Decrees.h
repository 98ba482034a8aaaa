#pragma once

#include "protocol/messages/Fwd.h"
#include "sandbox/city/City.h"

/// Decrees: a price, an effect, and a time until the next one.
namespace sandbox::decrees {

void SendAll(const City& city);
void OnPublish(City& city, const cspb::DistributionCenterPolicyReq& request);

} // namespace sandbox::decrees
