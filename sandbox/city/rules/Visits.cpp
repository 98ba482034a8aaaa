/*
 * Takes a worker to a spot and back. A spot's two times are its state: both 0 while it waits,
 * `SetOutAt` set while the worker swims, `DoneAt` set while he works. `OnSetOut` starts the way,
 * `OnArrive` or a late `Tick` turns it into work, and `Tick` finishes the work, gives the rewards
 * and removes the spot. Winning the fishing game also removes a spot, without waiting for either
 * time.
 */
#include "sandbox/city/rules/Visits.h"

#include "config/tables/assets.h"
#include "config/tables/city.h"
#include "config/tables/workers.h"
#include "protocol/messages/city.h"
#include "sandbox/city/Wire.h"
#include "sandbox/city/rules/Jobs.h"

namespace sandbox::visits {
namespace {

// The amount of meat for a won game, sent both as `foodNum` and as the reward, and given to the
// city.
constexpr int64_t kMeatOfAShark = 30;

// The kind is an id within the table of its unit type, so the type has to be looked at first. A
// type that is none of the three is looked up among the boxes.
Ptr<XCfg::CityUnit> RowOf(const City& city, const Spot& spot)
{
    const auto& types = city.Set<XCfg::CityUnitType>();
    if (spot.UnitType == types.Refugee()) {
        return city.Rows<XCfg::CityUnitRefugee>().Get(spot.Kind);
    }
    if (spot.UnitType == types.Shark()) {
        return city.Rows<XCfg::CityUnitShark>().Get(spot.Kind);
    }
    if (spot.UnitType == types.DriftBuilding()) {
        return city.Rows<XCfg::CityUnitDriftBuilding>().Get(spot.Kind);
    }
    return city.Rows<XCfg::CityUnitBox>().Get(spot.Kind);
}

// `time` is when the worker reached the spot, which may lie before now. Clearing `SetOutAt` keeps
// a second arrival from starting the work again.
void Arrive(City& city, Spot& spot, int64_t time)
{
    spot.SetOutAt = 0;
    spot.DoneAt = time + RowOf(city, spot)->InteractTime;
    cspb::WorkerArriveInteractionNtf arrived;
    arrived.unitID = spot.Id;
    // `OnSetOut` lets one worker at a time go to a spot, so the loop finds a single visitor; if
    // there were several, the last would be named.
    for (const Worker* visitor : jobs::WorkersAt(city, spot.Id)) {
        arrived.workerID = visitor->Id;
    }
    city.Send(arrived);
}

void Remove(City& city, int64_t spotId)
{
    // The visitors are reassigned while they can still be found by the spot's id, and before it
    // goes, so that none stays bound to a spot that no longer exists.
    jobs::Assign(city, jobs::WorkersAt(city, spotId));
    wire::SendRemoved(city, {spotId});
    EraseById(city.Spots, spotId);
}

// The rescued join before their spot goes, so that the client turns its stand-ins into workers where they are.
void Finish(City& city, const Spot& spot)
{
    cspb::InteractionBoxFinishNtf finished;
    finished.unitID = spot.Id;
    const Ptr<XCfg::CityUnitBox> box = RowOf(city, spot).As<XCfg::CityUnitBox>();
    // A row that is no box has no reward here, and the finish is then sent with an empty list.
    const std::vector<XCfg::AssetAdd> rewards = box ? box->Reward : std::vector<XCfg::AssetAdd>();
    finished.rewards = wire::Amounts(rewards);
    city.Send(finished);
    city.Give(rewards);
    for (const Worker& refugee : spot.Refugees) {
        jobs::Welcome(city, refugee);
    }
    Remove(city, spot.Id);
}

} // namespace

void SendUnderWay(const City& city)
{
    cspb::OnlineInteractionNtf underWay;
    for (const Spot& spot : city.Spots) {
        if (spot.SetOutAt != 0 || spot.DoneAt != 0) {
            const auto& info = underWay.interactions.emplace_back(New<cspb::OnlineInteractionInfo>());
            info->unitID = spot.Id;
            info->startInteractTime = spot.SetOutAt;
            // For a worker still on his way `DoneAt` is 0 and the difference is far below zero, so
            // the time left is sent as 0. The same holds for work that is over but not yet
            // finished by a tick.
            info->remainTime = static_cast<int>(std::max<int64_t>(spot.DoneAt - city.Now(), 0));
        }
    }
    city.Send(underWay);
}

void OnSetOut(City& city, const cspb::StartInteractionMoveReq& request)
{
    Spot* spot = FindById(city.Spots, request.unitID);
    Worker* worker = FindById(city.Workers, request.workerID);
    // The spot has to be in its waiting state and the worker free; otherwise a second worker could
    // restart a spot that is already taken.
    if (!spot || spot->SetOutAt != 0 || spot->DoneAt != 0 || !worker || !jobs::IsFree(*worker)) {
        city.Refuse(Refusal::NotPossible);
        return;
    }
    spot->SetOutAt = city.Now();
    cspb::StartInteractionMoveNtf setOut;
    setOut.unitID = spot->Id;
    setOut.workerID = worker->Id;
    city.Send(setOut);
    jobs::Assign(city, {worker}, spot->Id, city.Set<XCfg::WorkerWorkType>().Interaction());
}

void OnArrive(City& city, const cspb::WorkerArriveInteractionReq& request)
{
    // An arrival without a worker on the way is passed over silently, as when `Tick` has already
    // let him arrive.
    if (Spot* spot = FindById(city.Spots, request.unitID); spot && spot->SetOutAt != 0) {
        Arrive(city, *spot, city.Now());
    }
}

void OnFishingEnded(City& city, const cspb::ForkSharkGameFinishReq& request)
{
    // A win counts only while the spot exists, so a repeated report finds it gone and brings no
    // second catch. The outcome is sent either way.
    const bool wonSpot = request.isWin && FindById(city.Spots, request.unitID);
    const std::vector<XCfg::AssetAdd> catches{{XCfg::RssIDType::RssIDMeat, kMeatOfAShark}};
    cspb::ForkSharkGameFinishNtf outcome;
    outcome.unitID = request.unitID;
    outcome.isWin = request.isWin;
    if (wonSpot) {
        outcome.foodNum = kMeatOfAShark;
        outcome.rewards = wire::Amounts(catches);
    }
    city.Send(outcome);
    if (wonSpot) {
        city.Give(catches);
        Remove(city, request.unitID);
    }
}

void Tick(City& city)
{
    for (Spot& spot : city.Spots) {
        if (spot.SetOutAt != 0 && city.Now() >= spot.SetOutAt + kLongestWalk) {
            // A client that never reports the arrival does not hold up the spot. The work counts
            // from the longest walk's end, not from now, so a late tick does not lengthen it, and
            // the loop below may finish it at once.
            Arrive(city, spot, spot.SetOutAt + kLongestWalk);
        }
    }
    // Goes over a copy, because `Finish` erases the spot from `city.Spots`, which would break a
    // loop over the list itself.
    for (const Spot& spot : std::vector(city.Spots)) {
        if (spot.DoneAt != 0 && city.Now() >= spot.DoneAt) {
            Finish(city, spot);
        }
    }
}

} // namespace sandbox::visits
