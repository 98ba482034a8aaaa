#pragma once

#include "protocol/messages/Fwd.h"
#include "sandbox/city/City.h"

/// Which of the tutorial's guides the player has begun and finished.
namespace sandbox::guides {

/// Counts every guide as finished, and every step that matters to the server as taken, without its effects.
void SkipAll(City& city);

void SendProgress(const City& city, bool isLogin);

void OnStart(City& city, const cspb::StartGuideReq& request);
void OnStep(City& city, const cspb::StartGuideStepReq& request);
void OnFinish(City& city, const cspb::FinishGuideReq& request);

} // namespace sandbox::guides
