#pragma once

#include "protocol/messages/Fwd.h"
#include "sandbox/city/City.h"

/// The functions that open as the game goes on.
namespace sandbox::functions {

/// `type` is a member of `FunctionOpenType`. One that has no row in `FunctionOpen` is open from the start.
bool IsOpen(const City& city, int type);

void SendAll(City& city);
void OnShown(City& city, const cspb::FunctionOpenShowReq& request);
void Tick(City& city);

} // namespace sandbox::functions
