/*
 * Plays the server's part for the windows of exploration points and for the team rows of the HUD.
 * TeamOne, TeamOneTurns and Wreck send notifications through MessageMgr, while Shoal is only
 * handed to a window in its data. The tests set the team's state first, then open a window, step a
 * frame and check its nodes, texts and button state. Requests to start exploring that go out are
 * collected in Started, which shows whether a tap really sent a team.
 */
#include "game/exploration/UIOnceExploration.h"

#include "game/exploration/UILoopExploration.h"

#include "config/tables/exploration.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/exploration/ExplorationConfig.h"
#include "game/exploration/ExplorationMapMgr.h"
#include "game/exploration/ExplorationMgr.h"
#include "game/exploration/UIExplorationHud.h"
#include "game/kit/redpoint/RedPointMgr.h"
#include "game/management/ManagementWindowTest.h"
#include "protocol/messages/base.h"
#include "protocol/messages/exploration.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/WndMgr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace Q7::ScriptGame::Exploration {
namespace {

/// The point windows over the whole sample content, on a map whose teams and points the tests tell the managers of.
class ExplorationWindows : public ManagementWindowTest
{
protected:
    // The managers start after the base fixture, and TearDown stops them in the reverse order.
    void SetUp() override
    {
        ManagementWindowTest::SetUp();
        RedPointMgr::I().Init();
        ExplorationMgr::I().Init();
        ExplorationMapMgr::I().SetActive(true);
        // Notes the point and the team of a start request as a pair and ignores other message
        // types. Sending team 1 to the wreck, for example, leaves {7, 1} in Started.
        MessageMgr::LogMessageHandler = [this](const cspb::IMessage& message, std::string_view /*name*/) {
            if (const auto* start = dynamic_cast<const cspb::StartExploreReq*>(&message)) {
                Started.emplace_back(start->unitID, start->troopIndex);
            }
            return false;
        };
    }

    void TearDown() override
    {
        ExplorationMapMgr::I().SetActive(false);
        ExplorationMgr::I().DeInit();
        RedPointMgr::I().DeInit();
        ManagementWindowTest::TearDown();
    }

    // Reports team 1 by the message that carries a list of troops, here with a single entry. It
    // gives the managers their first knowledge of the team, so tests that need one call it before
    // they open a window.
    static void TeamOne(int32_t state)
    {
        const Ptr<cspb::OnlineExplorationNtf> ntf = New<cspb::OnlineExplorationNtf>();
        const Ptr<cspb::OnlineExplorationTroopInfo> entry = New<cspb::OnlineExplorationTroopInfo>();
        entry->info = New<cspb::ExplorationTroopInfo>();
        entry->info->troopIndex = 1;
        entry->info->state = state;
        entry->info->pos = New<cspb::Coord>();
        entry->info->pos->X = 200;
        entry->info->pos->Z = 200;
        ntf->troops.push_back(entry);
        MessageMgr::HandleMessage(ntf);
    }

    // Reports a change of the same team by the message for a single troop. The team now stands at
    // (230, 200), the spot that Wreck uses, instead of (200, 200).
    static void TeamOneTurns(int32_t state)
    {
        const Ptr<cspb::ExplorationTroopNtf> ntf = New<cspb::ExplorationTroopNtf>();
        ntf->info = New<cspb::ExplorationTroopInfo>();
        ntf->info->troopIndex = 1;
        ntf->info->state = state;
        ntf->info->pos = New<cspb::Coord>();
        ntf->info->pos->X = 230;
        ntf->info->pos->Z = 200;
        MessageMgr::HandleMessage(ntf);
    }

    // A missing node or rect gives (-1, -1), a size no picture has. The function can therefore be
    // polled while the HUD is still building, and a wrong path fails the comparison instead of
    // crashing.
    Vector2 SizeInHud(const std::string& path)
    {
        const Ref<Node> node = Player.Find("UIExplorationHud", path);
        const Ref<RectTransform> rect = node ? node->GetComponent<RectTransform>() : nullptr;
        return rect ? rect->Size() : Vector2(-1, -1);
    }

    /// The wreck of the sample, at a place without a position of its own, so that neither fog nor a condition holds
    /// its window back.
    static Ptr<cspb::ExplorationUnit> Wreck(int32_t troopIndex)
    {
        const Ptr<cspb::ExplorationUnitNtf> ntf = New<cspb::ExplorationUnitNtf>();
        ntf->unit = New<cspb::ExplorationUnit>();
        ntf->unit->unitID = 7;
        ntf->unit->unitType = XCfg::ExplorationUnitType::I().Once();
        ntf->unit->unitCfgID = 18030001;
        ntf->unit->coord = New<cspb::Coord>();
        ntf->unit->coord->X = 230;
        ntf->unit->coord->Z = 200;
        ntf->unit->troopIndex = troopIndex;
        // The unit returned is the object that was sent. A troopIndex of 0 means that no team has
        // the point in hand, while 1 ties it to the team that TeamOne reports.
        MessageMgr::HandleMessage(ntf);
        return ntf->unit;
    }

    std::vector<std::pair<int64_t, int32_t>> Started;

    /// The shoal of the sample, a loop point where no position holds the window back.
    static Ptr<cspb::ExplorationUnit> Shoal()
    {
        // The managers get no message about this unit. Its coordinate keeps the default values,
        // and posCfgID stays unset unless a test fills it in.
        const Ptr<cspb::ExplorationUnit> unit = New<cspb::ExplorationUnit>();
        unit->unitID = 9;
        unit->unitType = XCfg::ExplorationUnitType::I().HangUp();
        unit->unitCfgID = 18030003;
        unit->coord = New<cspb::Coord>();
        return unit;
    }

    // Builds a new shoal and new data on each call, so calling it again shows the window afresh
    // with an equal point.
    Ptr<UILoopExploration> OpenLoop()
    {
        const Ptr<UILoopExplorationData> data = New<UILoopExplorationData>();
        data->unit = Shoal();
        const Ptr<UILoopExploration> window = Open<UILoopExploration>(data);
        Step();
        return window;
    }

    /// The tips on the screen now.
    static std::vector<std::string> Tips() { return test::WindowDriver::ShownTexts("UIFloatTips"); }

    Ptr<UIOnceExploration> OpenOnce(const Ptr<cspb::ExplorationUnit>& unit)
    {
        const Ptr<UIOnceExplorationData> data = New<UIOnceExplorationData>();
        data->unit = unit;
        const Ptr<UIOnceExploration> window = Open<UIOnceExploration>(data);
        Step();
        return window;
    }
};

TEST_F(ExplorationWindows, AOncePointWhoseTeamIsNotOnItsWayOffersNothingAndTheReusedWindowSendsAgain)
{
    TeamOne(XCfg::ExplorationTroopState::I().FreeReady());
    // The wreck names team 1 as its own, but that team is free and not travelling. There is
    // nothing to send and no progress to show, which the window reports as button state -1.
    const Ptr<UIOnceExploration> bound = OpenOnce(Wreck(1));
    EXPECT_FALSE(Player.IsVisible("UIOnceExploration", "okButton"));
    EXPECT_FALSE(Player.IsVisible("UIOnceExploration", "Progress"));
    EXPECT_EQ(bound->BtnState(), -1);
    Screenshot("exploration-once-bound");

    // The same window, cached and shown for a point that no team has in hand, sends the ready team.
    QEL::UI::WndMgr::Hide<UIOnceExploration>();
    Step();
    // Sends the same unit 7 again, now without a team, so what differs from the first showing
    // comes from troopIndex alone.
    const Ptr<UIOnceExploration> free = OpenOnce(Wreck(0));
    // Getting the same object back proves that the window was reused. The checks below would
    // otherwise not show that the hidden button comes back.
    EXPECT_EQ(free, bound);
    EXPECT_TRUE(Player.IsVisible("UIOnceExploration", "okButton"));
    EXPECT_TRUE(Player.IsVisible("UIOnceExploration", "okButton/Clock"));
    EXPECT_EQ(free->BtnState(), 2);
    // Nobody picked a team: the window itself chose team 1, the ready one, and the request after
    // the tap must carry that number.
    EXPECT_EQ(free->ChosenTeam(), 1);
    EXPECT_EQ(Player.Text("UIOnceExploration", "titleBg/Title"), "Old wreck");
    Screenshot("exploration-once-free");
    Player.Tap("UIOnceExploration", "okButton");
    EXPECT_THAT(Started, testing::ElementsAre(std::pair<int64_t, int32_t>{7, 1}));
}

TEST_F(ExplorationWindows, ATeamRowShowsItsBoatAndItsButtonsPicturesAtTheirOwnSizes)
{
    // The sample draws the needs-crew picture at 64 pixels, the button's disc at 72 and the way home on it at 48.
    const XCfg::ExplorationTroopState& states = XCfg::ExplorationTroopState::I();
    TeamOne(states.FreeNotReady());
    Open<UIExplorationHud>();
    RunFor(0.5);
    // A picture takes its own size once it has loaded, which a slow machine brings frames later.
    RunUntil([&] { return SizeInHud("StateBtnRoot") == Vector2(64, 64); }, 5);
    EXPECT_EQ(SizeInHud("TeamBtn/TeamIcon"), Vector2(96, 96));
    Screenshot("exploration-row-needs-crew");

    TeamOneTurns(states.StationReady());
    RunFor(0.5);
    // The root still has its 64 pixels from the state before, so reaching 72 shows that the new
    // state's picture has replaced the old one.
    RunUntil([&] { return SizeInHud("StateBtnRoot") == Vector2(72, 72); }, 5);
    EXPECT_EQ(SizeInHud("StateBtnRoot/StateBtnIcon"), Vector2(48, 48));
    EXPECT_TRUE(Player.IsVisible("UIExplorationHud", "StateBtnRoot/StateBtnIcon"));
    Screenshot("exploration-row-stationed");
}

TEST_F(ExplorationWindows, ALockedDepthShowsItsPadlockAndGivesOneTipATapHoweverOftenTheWindowRefreshes)
{
    // There is no hut in this city, so every depth is locked; the first is chosen all the same.
    for (int i = 0; i < 3; ++i) {
        // The window is shown three times before the tap. If each showing added another handler to
        // the padlock, one tap would give three tips and the exact match at the end would fail.
        OpenLoop();
    }
    // The mark of the chosen depth consists of three nodes, which must agree: shown on the first
    // depth and hidden on the second.
    for (const std::string part : {"SelectBg", "SelectAnchor", "SelectRight"}) {
        EXPECT_TRUE(Player.IsVisible("UILoopExploration", "Depths/GoDepth1/" + part)) << part;
        EXPECT_FALSE(Player.IsVisible("UILoopExploration", "Depths/GoDepth2/" + part)) << part;
    }
    EXPECT_TRUE(Player.IsVisible("UILoopExploration", "Depths/GoDepth2/LockBtn"));
    Screenshot("exploration-loop-locked");
    Player.Tap("UILoopExploration", "Depths/GoDepth2/LockBtn");
    RunFor(0.3);
    EXPECT_THAT(Tips(), testing::ElementsAre("Needs an explore hut of level 2"));
}

TEST_F(ExplorationWindows, APointInTheFogLocksTheButtonOfEitherWindowAndATapTellsWhyAndCloses)
{
    // The sea's first ring is not open yet, and the first position lies in it.
    TeamOne(XCfg::ExplorationTroopState::I().FreeReady());
    // No team has the wreck and team 1 is ready, so apart from the fog the once window would offer
    // to send it.
    const Ptr<cspb::ExplorationUnit> wreck = Wreck(0);
    // The position is set after the wreck was announced, on the same object that the window's data
    // will point to.
    wreck->posCfgID = 1;
    const Ptr<cspb::ExplorationUnit> shoal = Shoal();
    shoal->posCfgID = 1;
    // Pairs a window's name with a function that opens it and returns its button state. Opening
    // waits until the loop calls the function, so the first window is closed by its tap before the
    // second one is shown.
    const std::vector<std::pair<std::string, std::function<int()>>> windows{
        {"UIOnceExploration", [&] { return OpenOnce(wreck)->BtnState(); }},
        {"UILoopExploration",
         [&] {
             const Ptr<UILoopExplorationData> data = New<UILoopExplorationData>();
             data->unit = shoal;
             const Ptr<UILoopExploration> window = Open<UILoopExploration>(data);
             Step();
             return window->BtnState();
         }},
    };
    for (const auto& [name, open] : windows) {
        SCOPED_TRACE(name);
        // The call inside this check also opens the window that the following lines look at.
        EXPECT_EQ(open(), 0);
        EXPECT_EQ(Player.Text(name, "okButton/Label"), "Locked");
        EXPECT_TRUE(Player.IsVisible(name, "UnlockText"));
        EXPECT_EQ(Player.Text(name, "UnlockText"), "Needs an explore hut of level 1");
        Player.Tap(name, "okButton");
        RunFor(0.3);
        EXPECT_FALSE(Player.IsShown(name));
        // Looks for the tip among those on the screen, since the one from the window before may
        // still be showing.
        EXPECT_THAT(Tips(), testing::Contains("The fog still hides this point. A higher explore hut opens it."));
    }
    // A locked button still takes the tap, but neither window may have sent a team.
    EXPECT_THAT(Started, testing::IsEmpty());
}

} // namespace
} // namespace Q7::ScriptGame::Exploration
