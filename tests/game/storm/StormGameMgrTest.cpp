/*
 * Feeds storm messages to StormGameMgr through MessageMgr and checks the phase it derives from the
 * server clock, the quests it keeps and the finish request it sends. Start builds the announcement
 * that most tests begin with, its times given relative to Now in milliseconds. Two observers set
 * up in SetUp record what happens: the event listener fills Phases and the message handler fills
 * SentStars. All of this hangs on process-wide singletons, so TearDown has to put each of them
 * back.
 */
#include "game/storm/StormGameMgr.h"

#include "core/events/EventMgr.h"
#include "core/module/ModuleMgr.h"
#include "game/storm/ScoreSystem.h"
#include "game/storm/StormEvents.h"
#include "game/storm/StormGamePlayModule.h"
#include "game/weather/WeatherModule.h"
#include "net/messages/MessageMgr.h"
#include "net/time/GameTime.h"
#include "protocol/RegisterTypes.h"
#include "protocol/messages/common.h"
#include "protocol/messages/mini_game.h"
#include "support/config/BakedTables.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

namespace Q7::ScriptGame::StormGame {
namespace {

using testing::ElementsAre;

constexpr int32_t kTutorial = 1;
constexpr int32_t kStorm = 2;
constexpr int64_t kMinute = 60'000;

/// The storm event as the server announces it, read against the server clock; no game is played.
class StormGameMgrTest : public test::CoreTest
{
protected:
    void SetUp() override
    {
        cspb::RegisterTypes();
        ModuleMgr::I().Register(GameTime::I());
        ModuleMgr::I().Register(StormGameMgr::I());
        // The event's own content is ignored. The state is read from the manager while the event
        // is being handled, so Phases holds the history as a listener would see it.
        EventMgr::I().RegisterEvent(kListener, [this](const TEventStormGameStartStateChange&) {
            Phases.push_back(StormGameMgr::I().CurrentStormState());
        });
        // Every message passes through here, received ones included, so the cast picks out the
        // finish requests.
        MessageMgr::LogMessageHandler = [this](const cspb::IMessage& message, std::string_view /*name*/) {
            if (const auto* finish = dynamic_cast<const cspb::MiniGameStormFinishReq*>(&message)) {
                SentStars.push_back(finish->star);
            }
            return false;
        };
    }

    void TearDown() override
    {
        // The handler and the listener both capture this fixture and must be gone before it is
        // destroyed.
        MessageMgr::LogMessageHandler = {};
        EventMgr::I().UnregisterEvent(kListener);
        StormGamePlayModule::I().ScoreSystem = nullptr;
        ModuleMgr::I().UnRegister(StormGameMgr::I());
        // A test may end in the middle of a storm, when the server's weather is switched off.
        // Setting the flag here keeps that from reaching the next test.
        Weather::WeatherModule::I().ServerWeatherEnabled = true;
        ModuleMgr::I().UnRegister(GameTime::I());
        CoreTest::TearDown();
    }

    static int64_t Now() { return GameTime::I().Time(); }

    static Ptr<cspb::PlayerQuest> Quest(int32_t cfgId, int64_t count)
    {
        const Ptr<cspb::PlayerQuest> quest = New<cspb::PlayerQuest>();
        quest->cfgID = cfgId;
        quest->cnt = count;
        return quest;
    }

    static Ptr<cspb::MiniGameStormNtf> Start(int32_t trigger, int64_t prepareEnd, int64_t end, bool drawn = false)
    {
        const Ptr<cspb::MiniGameStormNtf> ntf = New<cspb::MiniGameStormNtf>();
        ntf->storyID = 77;
        ntf->triggerCfgID = trigger;
        ntf->prepareEndTs = prepareEnd;
        ntf->endTs = end;
        ntf->isDrawPrepareReward = drawn;
        MessageMgr::HandleMessage(ntf);
        return ntf;
    }

    static constexpr const char* kListener = "StormGameMgrTest";
    // Both triggers prepare for ten minutes; only the first is marked as the tutorial, which is
    // what sets their handling apart.
    test::BakedTables Tables{R"(
table StormGameTrigger:
  1: {IsFte: true, PrepareDuration: 10m}
  2: {PrepareDuration: 10m}
)"};
    std::vector<StormState> Phases;
    std::vector<int32_t> SentStars;
};

TEST_F(StormGameMgrTest, TheTutorialsPreparationRollsOnByWholePeriodsUntilItsRewardIsDrawn)
{
    const int64_t now = Now();
    // The preparation ended 25 minutes ago. Adding periods of ten minutes gives -15, -5 and then
    // +5, the first end that lies in the future.
    Start(kTutorial, now - 25 * kMinute, now + 60 * kMinute);
    EXPECT_EQ(StormGameMgr::I().StartData()->prepareEndTs, now + 5 * kMinute);
    EXPECT_EQ(StormGameMgr::I().CurrentStormState(), StormState::Prepare);

    struct Case
    {
        const char* what;
        int32_t trigger;
        bool drawn;
    };
    // In both cases the end stays 25 minutes in the past while the event itself lasts another
    // hour, so the storm is already on.
    for (const Case c : {Case{"drawn", kTutorial, true}, Case{"no tutorial", kStorm, false}}) {
        Start(c.trigger, now - 25 * kMinute, now + 60 * kMinute, c.drawn);
        EXPECT_EQ(StormGameMgr::I().StartData()->prepareEndTs, now - 25 * kMinute) << c.what;
        EXPECT_EQ(StormGameMgr::I().CurrentStormState(), StormState::Storm) << c.what;
    }
}

TEST_F(StormGameMgrTest, ThePhaseFollowsTheServerClockAndTheStormBringsLightRainToTheCity)
{
    const int64_t now = Now();
    // The preparation ends after one second and the event after three. The checks fall at about
    // 1.5 and 3.5 seconds, well inside the storm and after its end.
    Start(kStorm, now + 1000, now + 3000);
    RunFor(1.5);
    EXPECT_EQ(StormGameMgr::I().CurrentStormState(), StormState::Storm);
    EXPECT_FALSE(Weather::WeatherModule::I().ServerWeatherEnabled) << "the storm's light rain";
    RunFor(2);
    EXPECT_THAT(Phases, ElementsAre(StormState::Prepare, StormState::Storm, StormState::None));
    EXPECT_TRUE(Weather::WeatherModule::I().ServerWeatherEnabled) << "the server's weather again";

    // A trigger that no row names makes the event absent.
    Start(99, Now() + 1000, Now() + 3000);
    EXPECT_FALSE(StormGameMgr::I().StartData());
    // Still the three phases from before: the unknown trigger leaves the state at None, so no
    // change is announced.
    EXPECT_EQ(Phases.size(), 3u);
}

TEST_F(StormGameMgrTest, AQuestChangeReplacesTheLastQuestOfItsIdAndDropsTheOthers)
{
    const Ptr<cspb::MiniGameStormNtf> start = New<cspb::MiniGameStormNtf>();
    start->triggerCfgID = kStorm;
    start->prepareEndTs = Now() + kMinute;
    start->endTs = Now() + 2 * kMinute;
    // Id 5 appears twice on purpose, to show which of the two a change replaces.
    start->quests = {Quest(5, 1), Quest(5, 2), Quest(6, 3)};
    MessageMgr::HandleMessage(start);
    int updates = 0;
    // Registered only after the start message, so that the count covers the change alone.
    EventMgr::I().RegisterEvent(kListener, [&](const TEventStormGameStartDataUpdate&) { ++updates; });

    const Ptr<cspb::MiniGameStormQuestChangeNtf> change = New<cspb::MiniGameStormQuestChangeNtf>();
    change->quests = {Quest(5, 9), Quest(8, 4)};
    MessageMgr::HandleMessage(change);
    std::vector<int64_t> counts;
    for (const Ptr<cspb::PlayerQuest>& quest : StormGameMgr::I().StartData()->quests) {
        // Packs id and count into one number, so that 509 reads as quest 5 with count 9. This
        // works while the counts stay below 100.
        counts.push_back(quest->cfgID * 100 + quest->cnt);
    }
    // The first quest 5 keeps its count of 1, the second takes the 9, and quest 6 is not touched.
    // Quest 8 was not in the list and is not added.
    EXPECT_THAT(counts, ElementsAre(501, 509, 603));
    EXPECT_EQ(updates, 1);
}

TEST_F(StormGameMgrTest, AGameOfNoStarsIsReportedAsOneAndWithoutAnEventNothingIsSent)
{
    StormGamePlayModule::I().ScoreSystem = New<ScoreSystem>();
    // No start message has come yet, so there is no event to report on, even though a score
    // exists.
    StormGameMgr::I().RequestStormGameFinish();
    EXPECT_TRUE(SentStars.empty());

    Start(kStorm, Now() + kMinute, Now() + 2 * kMinute);
    // Only 0 is raised, to 1; the stars 1 and 3 go out as they are.
    for (const int32_t star : {0, 1, 3}) {
        StormGamePlayModule::I().ScoreSystem->Star = star;
        StormGameMgr::I().RequestStormGameFinish();
    }
    EXPECT_THAT(SentStars, ElementsAre(1, 1, 3));
}

} // namespace
} // namespace Q7::ScriptGame::StormGame
