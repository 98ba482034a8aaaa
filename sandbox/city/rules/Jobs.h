#pragma once

#include "protocol/messages/Fwd.h"
#include "sandbox/city/City.h"

/// Who works where.
namespace sandbox::jobs {

/// A new worker of a row of the `Worker` table, with a face and a name, who is not in the city yet.
Worker Recruit(City& city, int kind);
/// Takes a worker into the city.
void Welcome(City& city, Worker worker);

bool IsFree(const Worker& worker);
std::vector<Worker*> WorkersAt(City& city, int64_t workplace);

/// Gives the workers their job and tells the player. Workplace 0 frees them.
void Assign(City& city, const std::vector<Worker*>& workers, int64_t workplace = 0, int workType = 0);
/// Sends the city's schedule state with the states of these workers.
void SendStates(const City& city, const std::vector<Worker*>& workers);
/// Tells the player who works at the buildings, and whether they are at it now.
void SendAllotments(City& city);

/// Sends up to `count` free workers, none of whom sails in a team, out of the city, the newest first; answers how many
/// went.
int Dismiss(City& city, int count);

void MakeSick(City& city, int64_t count, int64_t duration);
void Heal(City& city, int64_t count);

void OnAllot(City& city, const cspb::WorkerAssignToBuildingReq& request);
void OnPropose(City& city, const cspb::GetAllOneClickAssignedWorkersReq& request);
void OnAcceptProposal(City& city, const cspb::DoAllWorkersOneClickAssignedReq& request);
void Tick(City& city);

} // namespace sandbox::jobs
