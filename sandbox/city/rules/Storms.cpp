/*
 * Keeps the city's one storm in `city.Storm` and takes it from preparation through the storm to
 * its end. `Begin` fills the event from a trigger row, `Tick` recounts its quests and ends it on
 * time, and the two request handlers pay the preparation reward and the game reward once each. A
 * `StoryId` of 0 means that no storm is under way. A change to the event is mostly followed by
 * `Send`, which gives the client the whole state again, while moved quest counts go out alone.
 */
#include "sandbox/city/rules/Storms.h"

#include "config/store/RowOrNone.h"
#include "config/tables/assets.h"
#include "config/tables/storm.h"
#include "protocol/messages/common.h"
#include "protocol/messages/mini_game.h"
#include "protocol/messages/player.h"
#include "sandbox/city/rules/Quests.h"

#include <algorithm>

namespace sandbox::storms {
namespace {

// Gives null for an id without a row, which the callers have to handle: `IsDone` takes such a
// quest as done, and `Recount` passes over it. So a quest that has left the tables cannot block
// the preparation reward.
Ptr<XCfg::StormGameQuest> QuestRow(const City& city, int id)
{
    auto& rows = city.Rows<XCfg::StormGameQuest>();
    return Cfg::RowOrNone(rows, id);
}

/// A quest once done stays done, its reward drawn or not.
bool IsDone(const City& city, const StormQuest& quest)
{
    const Ptr<XCfg::StormGameQuest> row = QuestRow(city, quest.Id);
    return !row || quest.Count >= row->Count;
}

Ptr<cspb::PlayerQuest> Wire(const City& city, const StormQuest& quest)
{
    Ptr<cspb::PlayerQuest> wired = New<cspb::PlayerQuest>();
    wired->cfgID = quest.Id;
    wired->cnt = quest.Count;
    // A done quest is sent as not rewarded even after the reward is drawn, since the reward
    // belongs to all quests together and `isDrawPrepareReward` tells whether it was taken.
    wired->state = IsDone(city, quest) ? cspb::QuestState::QuestStateNotReward : cspb::QuestState::QuestStateTracing;
    return wired;
}

void Send(City& city)
{
    const StormEvent& storm = city.Storm;
    cspb::MiniGameStormNtf notice;
    notice.storyID = storm.StoryId;
    notice.triggerCfgID = storm.Trigger;
    notice.prepareEndTs = storm.PrepareEndsAt;
    notice.endTs = storm.EndsAt;
    notice.cfgID = storm.Game;
    for (const StormQuest& quest : storm.Quests) {
        notice.quests.push_back(Wire(city, quest));
    }
    notice.isFinish = storm.IsFinished;
    notice.isDrawPrepareReward = storm.IsPrepareRewardDrawn;
    city.Send(notice);
}

// An unknown drop gives an empty list, so the callers go on and send a result without rewards.
std::vector<XCfg::AssetAdd> DropOf(const City& city, int64_t drop)
{
    auto& drops = city.Rows<XCfg::DropAsset>();
    std::vector<XCfg::AssetAdd> assets;
    if (drops.Contains(drop)) {
        for (const XCfg::DropItem& item : drops.Get(drop)->Content) {
            assets.push_back({item.Id, item.Num});
        }
    }
    return assets;
}

std::vector<Ptr<cspb::IDVal>> Wire(const std::vector<XCfg::AssetAdd>& assets)
{
    std::vector<Ptr<cspb::IDVal>> wired;
    for (const XCfg::AssetAdd& asset : assets) {
        Ptr<cspb::IDVal> value = New<cspb::IDVal>();
        value->id = asset.Id;
        value->val = asset.Val;
        wired.push_back(std::move(value));
    }
    return wired;
}

/// The quests whose count moved; a count never falls back.
std::vector<StormQuest> Recount(City& city)
{
    std::vector<StormQuest> moved;
    for (StormQuest& quest : city.Storm.Quests) {
        const Ptr<XCfg::StormGameQuest> row = QuestRow(city, quest.Id);
        if (!row) {
            continue;
        }
        // The count stops at the row's goal: with a goal of 5, a measure of 7 is kept as 5, and
        // later growth no longer reports the quest as moved. If the measure then falls to 4, the
        // quest keeps its 5.
        const int64_t count = std::min(quests::Measure(city, row->TraceID, row->FilterArgs), row->Count);
        if (count > quest.Count) {
            quest.Count = count;
            moved.push_back(quest);
        }
    }
    return moved;
}

/// The first row of the trigger table, in id order, that a storm by itself takes.
int FirstTrigger(const City& city)
{
    // 0 stands for none found yet, and is also the result for an empty table. Comparing ids makes
    // the result independent of the order of the rows: 7, 3, 5 gives 3.
    int first = 0;
    city.Rows<XCfg::StormGameTrigger>().Foreach([&](const Ptr<XCfg::StormGameTrigger>& row) {
        if (first == 0 || row->Id < first) {
            first = row->Id;
        }
    });
    return first;
}

} // namespace

// Replaces whatever storm the event held, with a new story id, so that a finish request for the
// earlier storm no longer matches. An unknown trigger leaves the event untouched.
bool Begin(City& city, int trigger)
{
    auto& triggers = city.Rows<XCfg::StormGameTrigger>();
    if (!triggers.Contains(trigger)) {
        return false;
    }
    const Ptr<XCfg::StormGameTrigger> row = triggers.Get(trigger);
    StormEvent& storm = city.Storm;
    storm.StoryId = city.NewId();
    storm.Trigger = trigger;
    storm.Game = row->StormGameID;
    storm.PrepareEndsAt = city.Now() + row->PrepareDuration;
    // The storm's end is counted from the end of the preparation: with 10 minutes of preparation
    // and 5 of storm, it lies 15 minutes from now.
    storm.EndsAt = storm.PrepareEndsAt + row->GameDuration;
    storm.Quests.clear();
    for (const int quest : row->Quests) {
        storm.Quests.push_back({.Id = quest});
    }
    storm.IsPrepareRewardDrawn = false;
    storm.IsFinished = false;
    // Quests that the city already fulfils count from the start. The list of moved quests is not
    // needed here, as `Send` carries them all.
    Recount(city);
    Send(city);
    return true;
}

void SkipToStorm(City& city)
{
    StormEvent& storm = city.Storm;
    if (storm.StoryId == 0 || storm.PrepareEndsAt <= city.Now()) {
        return;
    }
    // The end moves forward by the preparation that is cut off, so the storm keeps its full
    // length: with 6 minutes left, both times fall by 6 minutes. This has to come before
    // `PrepareEndsAt` is overwritten, which the difference is taken from.
    storm.EndsAt -= storm.PrepareEndsAt - city.Now();
    storm.PrepareEndsAt = city.Now();
    Send(city);
}

void SendOnline(City& city)
{
    if (city.Storm.StoryId != 0) {
        // The counts may have moved since the last tick, so they are brought up to date before the
        // whole state goes out.
        Recount(city);
        Send(city);
    }
}

void OnDrawQuestAll(City& city, const cspb::MiniGameStormDrawQuestAllReq& /*request*/)
{
    StormEvent& storm = city.Storm;
    const bool allDone =
        std::ranges::all_of(storm.Quests, [&](const StormQuest& quest) { return IsDone(city, quest); });
    // `allDone` also holds for an empty list of quests, so the check of `StoryId` is what refuses
    // a draw without a storm.
    if (storm.StoryId == 0 || storm.IsPrepareRewardDrawn || !allDone) {
        city.Refuse(Refusal::NotPossible);
        return;
    }
    // The flag is set before the reward is given, so that a second request is refused.
    storm.IsPrepareRewardDrawn = true;
    const std::vector<XCfg::AssetAdd> rewards =
        DropOf(city, city.Rows<XCfg::StormGameTrigger>().Get(storm.Trigger)->RewardId);
    city.Give(rewards);
    cspb::RewardsNtf box;
    box.showType = cspb::RewardShowType::RewardShowTypeBox;
    box.rewards = Wire(rewards);
    city.Send(box);
    Send(city);
}

void OnFinish(City& city, const cspb::MiniGameStormFinishReq& request)
{
    StormEvent& storm = city.Storm;
    // The client names the storm by its story id, not by the id of the game row. A result for an
    // earlier storm, or a second one for this storm, is refused.
    if (storm.StoryId == 0 || request.gameID != storm.StoryId || storm.IsFinished) {
        city.Refuse(Refusal::NotPossible);
        return;
    }
    storm.IsFinished = true;
    auto& games = city.Rows<XCfg::StormGame>();
    const std::vector<int64_t> drops =
        games.Contains(storm.Game) ? games.Get(storm.Game)->Rewards : std::vector<int64_t>();
    // One drop for each number of stars, the last for three.
    const int star = std::clamp(request.star, 1, 3);
    const std::vector<XCfg::AssetAdd> rewards =
        drops.empty() ? std::vector<XCfg::AssetAdd>()
                      : DropOf(city, drops[std::min<size_t>(static_cast<size_t>(star), drops.size()) - 1]);
    city.Give(rewards);
    cspb::MiniGameStormFinishNtf finish;
    finish.rewards = Wire(rewards);
    finish.star = star;
    city.Send(finish);
    Send(city);
}

void Tick(City& city)
{
    StormEvent& storm = city.Storm;
    const int64_t now = city.Now();
    // 0 means that no storm was ever planned: the delay starts with the first tick and is not set
    // again, since later values are times.
    if (storm.NextAt == 0) {
        storm.NextAt = now + kFirstStormDelay;
    }
    if (storm.StoryId != 0) {
        if (const std::vector<StormQuest> moved = Recount(city); !moved.empty()) {
            cspb::MiniGameStormQuestChangeNtf change;
            for (const StormQuest& quest : moved) {
                change.quests.push_back(Wire(city, quest));
            }
            city.Send(change);
        }
        if (now >= storm.EndsAt) {
            storm.StoryId = 0;
            // Counts anew from the real end, because `SkipToStorm` may have moved it since
            // `NextAt` was planned.
            storm.NextAt = now + kStormCadence;
        }
        // While a storm is under way none can begin, and the tick that ends one does not start
        // another.
        return;
    }
    if (now >= storm.NextAt) {
        Begin(city, FirstTrigger(city));
        storm.NextAt = storm.EndsAt + kStormCadence;
    }
}

} // namespace sandbox::storms
