#pragma once

#include "protocol/messages/Fwd.h"
#include "sandbox/city/City.h"

/// The favours that workers ask on the message board.
namespace sandbox::board {

/// Posts the first delegation of the table that is not on the board, unless the board is full.
void PostDelegation(City& city);

void SendAll(const City& city);

void OnAccept(City& city, const cspb::AcceptWorkerDelegateReq& request);
void OnRefuse(City& city, const cspb::RefuseWorkerDelegateReq& request);
void OnCollect(City& city, const cspb::AcceptWorkerDelegateRewardsReq& request);
void Tick(City& city);

} // namespace sandbox::board
