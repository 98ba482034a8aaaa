/*
 * Keeps up to three delegations on the city's board, each tied to a row of `WorkerDelegate`, and
 * rewards or punishes the city for them. PostDelegation adds one, OnAccept starts counting it,
 * Tick moves its progress, and OnCollect pays once the row's count is reached. The state of a
 * delegation is not stored: StateOf derives it from `IsAccepted` and `Progress`, and the handlers
 * test that. OnAccept gives up whatever else is being traced, which leaves at most one delegation
 * in that state.
 */
#include "sandbox/city/rules/Board.h"

#include "config/tables/workers.h"
#include "protocol/messages/city.h"
#include "protocol/messages/common.h"
#include "sandbox/city/Wire.h"
#include "sandbox/city/rules/Morale.h"
#include "sandbox/city/rules/Quests.h"
#include "sandbox/city/rules/Stories.h"

namespace sandbox::board {
namespace {

constexpr std::size_t kMostDelegations = 3;

Ptr<XCfg::WorkerDelegate> RowOf(const City& city, const Delegation& delegation)
{
    return city.Rows<XCfg::WorkerDelegate>().Get(delegation.Kind);
}

// With a count of 5 in the row, an accepted delegation is traced at progress 3 and waits for its
// reward at progress 5. Without acceptance the progress does not matter.
cspb::QuestState StateOf(const City& city, const Delegation& delegation)
{
    if (!delegation.IsAccepted) {
        return cspb::QuestState::QuestStateNone;
    }
    return delegation.Progress >= RowOf(city, delegation)->Count ? cspb::QuestState::QuestStateNotReward
                                                                 : cspb::QuestState::QuestStateTracing;
}

Ptr<cspb::WorkerDelegateInfo> Describe(const City& city, const Delegation& delegation)
{
    const auto info = New<cspb::WorkerDelegateInfo>();
    info->id = delegation.Id;
    info->cfgID = delegation.Kind;
    info->quest = New<cspb::PlayerQuest>();
    info->quest->cfgID = delegation.Kind;
    info->quest->cnt = delegation.Progress;
    info->quest->state = StateOf(city, delegation);
    info->workerCfgInfo = wire::Portrait(delegation.Asker);
    info->successRewards = wire::Amounts(RowOf(city, delegation)->SuccessRewards);
    info->defeatRewards = wire::Amounts(RowOf(city, delegation)->DefeatRewards);
    info->storyID = delegation.Story;
    return info;
}

void SendChange(const City& city, const Delegation& delegation)
{
    cspb::WorkerDelegateChangeNtf change;
    change.delegate = Describe(city, delegation);
    city.Send(change);
}

void Remove(City& city, int64_t id)
{
    EraseById(city.Delegations, id);
    cspb::WorkerDelegatesDelNtf removed;
    removed.ids = {id};
    city.Send(removed);
}

void GiveUp(City& city, const Delegation& delegation)
{
    // The penalty is read from the row first, because Remove erases the element that `delegation`
    // refers to.
    morale::Change(city, RowOf(city, delegation)->DefeatDissatisfactionVal);
    Remove(city, delegation.Id);
}

} // namespace

void PostDelegation(City& city)
{
    // A kind stands on the board once at most. When its delegation is removed, the same row can be
    // found again.
    const auto row = city.Rows<XCfg::WorkerDelegate>().FindOne(
        [&](const auto& candidate) { return !std::ranges::count(city.Delegations, candidate->Id, &Delegation::Kind); });
    if (row && city.Delegations.size() < kMostDelegations && !city.Workers.empty()) {
        const int64_t id = city.NewId();
        // The new id also picks the asker: id 17 among 5 workers gives index 17 % 5 = 2. The test
        // for workers above keeps the divisor from being zero.
        city.Delegations.push_back({.Id = id, .Kind = row->Id, .Asker = city.Workers[id % city.Workers.size()]});
        SendAll(city);
    }
}

void SendAll(const City& city)
{
    cspb::WorkerDelegatesNtf notice;
    for (const Delegation& delegation : city.Delegations) {
        notice.delegates.push_back(Describe(city, delegation));
        if (StateOf(city, delegation) == cspb::QuestState::QuestStateTracing) {
            notice.curDelegate = notice.delegates.back();
        }
    }
    city.Send(notice);
}

void OnAccept(City& city, const cspb::AcceptWorkerDelegateReq& request)
{
    if (const Delegation* asked = FindById(city.Delegations, request.id); !asked || asked->IsAccepted) {
        city.Refuse(Refusal::NotPossible);
        return;
    }
    // The loop runs over a copy, since GiveUp erases from `city.Delegations`. The delegation asked
    // for is not accepted yet, so it is not among those given up.
    for (const Delegation& other : std::vector(city.Delegations)) {
        if (StateOf(city, other) == cspb::QuestState::QuestStateTracing) {
            GiveUp(city, other);
        }
    }
    // Looked up again because the erasing above may have moved the elements.
    Delegation& delegation = *FindById(city.Delegations, request.id);
    const Ptr<XCfg::WorkerDelegate> row = RowOf(city, delegation);
    delegation.IsAccepted = true;
    // The measure at this moment becomes the zero point, so that what the city did before
    // accepting does not count.
    delegation.Baseline = quests::Measure(city, row->TraceID, row->FilterArgs);
    if (row->Typ == city.Set<XCfg::WorkerDelegateType>().Choice()) {
        // The story is begun before SendChange, so that the notice already carries its id.
        delegation.Story = stories::Begin(city, static_cast<int>(row->FilterArgs.at(0)));
    }
    SendChange(city, delegation);
}

void OnRefuse(City& city, const cspb::RefuseWorkerDelegateReq& request)
{
    if (const Delegation* delegation = FindById(city.Delegations, request.id)) {
        // A delegation that was never accepted costs the same penalty as one given up halfway.
        GiveUp(city, *delegation);
    }
}

void OnCollect(City& city, const cspb::AcceptWorkerDelegateRewardsReq& request)
{
    const Delegation* delegation = FindById(city.Delegations, request.id);
    // Once collected, the delegation is gone, so a repeated request finds nothing and pays
    // nothing.
    if (delegation && StateOf(city, *delegation) == cspb::QuestState::QuestStateNotReward) {
        const Ptr<XCfg::WorkerDelegate> row = RowOf(city, *delegation);
        city.Give(row->SuccessRewards);
        // `morale::Change` counts dissatisfaction, so a success enters with a minus sign.
        morale::Change(city, -row->SuccessDissatisfactionVal);
        Remove(city, request.id);
    }
}

void Tick(City& city)
{
    for (Delegation& delegation : city.Delegations) {
        if (StateOf(city, delegation) != cspb::QuestState::QuestStateTracing) {
            continue;
        }
        const Ptr<XCfg::WorkerDelegate> row = RowOf(city, delegation);
        // With a baseline of 40, a measure of 47 and a count of 5, 7 are done and the progress
        // stops at 5. That ends the tracing, and later ticks skip the delegation. A measure that
        // falls never lowers the progress.
        const int64_t done = quests::Measure(city, row->TraceID, row->FilterArgs) - delegation.Baseline;
        if (done > delegation.Progress) {
            delegation.Progress = std::min(done, row->Count);
            SendChange(city, delegation);
        }
    }
}

} // namespace sandbox::board
