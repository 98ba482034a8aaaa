#include "config/tables/buildings.h"
#include "config/tables/quests.h"
#include "config/tables/traces.h"
#include "core/app/GameApp.h"
#include "core/localization/LocalizationMgr.h"
#include "engine/loop/Time.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/menu/BuildingCloverComponent.h"
#include "game/guide/quest/ChapterTaskItemComponent.h"
#include "game/guide/quest/ChapterTaskMgr.h"
#include "game/guide/quest/UIChapterTask.h"
#include "game/guide/unlock/FunctionOpenComp.h"
#include "game/guide/unlock/FunctionOpenMgr.h"
#include "game/guide/unlock/UIFunctionOpen.h"
#include "game/kit/redpoint/RedPointMgr.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/management/building/UICreateBuilding.h"
#include "game/management/building/UICreateBuildingContainer.h"
#include "protocol/messages/common.h"
#include "sandbox/city/City.h"
#include "support/content/SampleChapters.h"
#include "support/play/CityPlayTest.h"
#include "ui/lists/QELLoopListView.h"
#include "ui/lists/QELLoopListViewItem.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/WndMgr.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace test {
namespace {

using Q7::ScriptGame::RedPointMgr;
using Q7::ScriptGame::ChapterTask::ChapterTaskItemComponent;
using Q7::ScriptGame::ChapterTask::ChapterTaskMgr;
using Q7::ScriptGame::ChapterTask::UIChapterTask;
using Q7::ScriptGame::City::CityEntityMgr;
using Q7::ScriptGame::City::RCityEntity;
using Q7::ScriptGame::FunctionOpen::FunctionOpenMgr;
using Q7::ScriptGame::FunctionOpen::UIFunctionOpen;
using XCfg::BuildingBtnType;
using XCfg::BuildingIDType;

using namespace SampleChapters;

std::string Text(const std::string& key)
{
    return QEL::LocalizationMgr::Get(key);
}

/// The pixels of `area`, outside `spared`, that stand out from its lower left corner: a text's strokes, say.
int MarkedPixels(const engine::Texture2D& picture, base::Rect area, base::Rect spared)
{
    const base::Color32 ground = picture.GetPixel(static_cast<int>(area.XMin()) + 1, static_cast<int>(area.YMin()) + 1);
    int marked = 0;
    for (int y = static_cast<int>(area.YMin()) + 1; y < static_cast<int>(area.YMax()) - 1; ++y) {
        for (int x = static_cast<int>(area.XMin()) + 1; x < static_cast<int>(area.XMax()) - 1; ++x) {
            if (spared.Contains({static_cast<float>(x), static_cast<float>(y)})) {
                continue;
            }
            const base::Color32 pixel = picture.GetPixel(x, y);
            const int difference =
                std::abs(pixel.r - ground.r) + std::abs(pixel.g - ground.g) + std::abs(pixel.b - ground.b);
            marked += difference > 24 ? 1 : 0;
        }
    }
    return marked;
}

/// A new player's chapters and locks, driven through the HUD's quest panel, the chapter's window and the city.
class ProgressPlay : public CityPlayTest
{
protected:
    static int Badge() { return RedPointMgr::I().GetValue("Root/Quest"); }

    /// The panel's parts are shown and hidden by their scale.
    static bool Shows(const std::string& path)
    {
        return WindowDriver::IsVisible("UIHud", path) && WindowDriver::Find("UIHud", path)->LocalScale().x > 0;
    }

    static cspb::QuestState StateOf(int32_t quest)
    {
        const auto listed = ChapterTaskMgr::I().GetTaskById(quest);
        return listed ? listed->state : cspb::QuestState::QuestStateNone;
    }

    static std::string QuestText() { return WindowDriver::Text("UIHud", "QuestContent"); }

    /// The quest rows of the chapter's window, by template, from the top.
    static std::vector<std::string> RowKinds()
    {
        std::vector<std::string> kinds;
        for (const auto& item : QEL::UI::WndMgr::Get<UIChapterTask>()->V->ScrollView->ShownItems()) {
            kinds.push_back(item->ItemPrefabName);
        }
        return kinds;
    }

    /// The row of the chapter's window that shows the quest.
    static base::Ref<ChapterTaskItemComponent> RowOf(int32_t quest)
    {
        for (const auto& item : QEL::UI::WndMgr::Get<UIChapterTask>()->V->ScrollView->ShownItems()) {
            if (item->ItemPrefabName == "TaskItem" && item->UserIntData1 == quest) {
                return item->GetNode()->GetComponent<ChapterTaskItemComponent>();
            }
        }
        throw std::runtime_error("the chapter's window shows no row for the quest");
    }

    void OpenTheChapter()
    {
        Player.Tap("UIHud", "QuestIcon");
        Player.WaitFor("UIChapterTask");
        PlayFor(0.6);
    }

    void CloseTheChapter()
    {
        Player.Tap("UIChapterTask", "titleBg/CloseBtn");
        PlayUntil([] { return !WindowDriver::IsShown("UIChapterTask"); }, 10);
    }

    /// Picks the storehouse from the build menu and sets it down where the menu puts it.
    void PlaceAStorehouse()
    {
        Player.Tap("UIHud", "BuildBtn");
        Player.WaitFor("UICreateBuilding");
        const auto& panels = QEL::UI::WndMgr::Get<Q7::ScriptGame::UICreateBuilding>()->EconomyBuildings();
        const auto panel = std::ranges::find_if(
            panels, [](const auto& item) { return item->BuildingCfgID() == BuildingIDType::Warehouse; });
        ASSERT_NE(panel, panels.end());
        Player.Tap((*panel)->Root());
        PlayUntil([] { return Ghost() && Ghost()->SceneObject(); }, 10);
        PlayFor(1);
        Player.Tap(RingButton(Ghost(), BuildingBtnType::BtnConfirm));
        PlayUntil([] { return !Ghost(); }, 10);
    }

    /// Boots into a city whose first chapter waits only for its reward, and draws it from the HUD's panel, which
    /// opens the second chapter and announces the food bar.
    void DrawTheFirstChaptersReward()
    {
        OnCityFounded = [](sandbox::City& city) { city.Journey.DrawnQuests = {kGatherWood, kStorehouse, kRaiseAHome}; };
        EnterCity();
        PlayUntil([] { return QuestText() == "Chapter 1: Settling in"; }, 10);
        Player.Tap("UIHud", "QuestBg");
        Player.WaitFor("UIFunctionOpen");
    }

    /// Whether the ring of the city's hall is open.
    static bool IsTheHallsRingOpen()
    {
        const auto ring =
            Building(BuildingIDType::CityHall)->GetComponent<Q7::ScriptGame::City::BuildingCloverComponent>();
        return ring && Q7::ScriptGame::UnifyWidgetMgr::I().IsOpened(ring->GetCloverWidgetId());
    }

    /// Raises a home through its ring and the upgrade window.
    void UpgradeAHome()
    {
        TapRing(BuildingIDType::Dwelling, BuildingBtnType::BtnUpgrade);
        Player.WaitFor("UIBuildingUpgrade");
        PlayFor(0.5);
        Player.Tap("UIBuildingUpgrade", "Bottom/Upgrade");
    }
};

TEST_F(ProgressPlay, AFinishedQuestLightsItsBadgeAndTheChaptersRewardOpensTheFoodBarWhoseTrailFliesToIt)
{
    // The gatherers have brought in the first chapter's wood; the storehouse and the home are the player's to do.
    OnCityFounded = [](sandbox::City& city) { city.Count(city.Set<XCfg::TraceName>().TraceCityGatherWoodVal(), 30); };
    EnterCity();

    // The food bar waits for the first chapter: greyed under a lock that takes its taps and says how to open it.
    const base::Ref<engine::Node> foodBar = Player.Find("UIHud", "RssFood/RssProgress/Background");
    EXPECT_EQ(Player.HitAt(ScreenCentreOf(foodBar)), Player.Find("UIHud", "RssFood/FunctionLock"));
    // Nothing of the food's amount shows beside the lock, while the wood's amount reads.
    {
        const base::Ptr<engine::Texture2D> picture = Pictures.Take();
        const base::Rect lock = ScreenRectOf(Player.Find("UIHud", "RssFood/FunctionLock/Icon"));
        EXPECT_EQ(MarkedPixels(*picture, ScreenRectOf(Player.Find("UIHud", "RssFood/FoodCount")), lock), 0);
        EXPECT_GT(MarkedPixels(*picture, ScreenRectOf(Player.Find("UIHud", "RssWood/WoodCount")), {}), 20);
    }
    Player.Tap("UIHud", "RssFood/FunctionLock");
    PlayUntil([] { return WindowDriver::IsShown("UIFloatTips"); }, 5);
    EXPECT_FALSE(Player.IsShown("UIRssInventory"));

    // The wood quest is done: it leads the panel with its mark, and the badge counts it.
    PlayUntil([] { return StateOf(kGatherWood) == cspb::QuestState::QuestStateNotReward; }, 10);
    PlayFor(1);
    EXPECT_EQ(QuestText(), "(30/30) " + Text("LC_QUEST_GATHER_WOOD_DESC"));
    EXPECT_TRUE(Shows("QuestBg/ChapterTasksGetTips"));
    EXPECT_EQ(Badge(), 1);
    EXPECT_TRUE(Shows("QuestIcon/GoRedPoint"));
    Screenshot("progress-hud-quest-done");

    // A tap on the panel draws it; the storehouse comes next, and nothing waits.
    Player.Tap("UIHud", "QuestBg");
    PlayUntil([] { return StateOf(kGatherWood) == cspb::QuestState::QuestStateGotReward; }, 10);
    PlayFor(0.5);
    EXPECT_EQ(QuestText(), "(0/1) " + Text("LC_QUEST_BUILD_STOREHOUSE_DESC"));
    EXPECT_EQ(Badge(), 0);
    EXPECT_FALSE(Shows("QuestIcon/GoRedPoint"));
    EXPECT_FALSE(Shows("QuestBg/ChapterTasksGetTips"));

    // The server counts the storehouse once it stands: the quest finishes and lights the badge.
    PlaceAStorehouse();
    PlayUntil([] { return StateOf(kStorehouse) == cspb::QuestState::QuestStateNotReward; }, 120);
    PlayFor(0.5);
    EXPECT_EQ(QuestText(), "(1/1) " + Text("LC_QUEST_BUILD_STOREHOUSE_DESC"));
    EXPECT_EQ(Badge(), 1);
    EXPECT_TRUE(Shows("QuestIcon/GoRedPoint"));

    // The window lists it first, the home locked behind it, and the drawn wood last; its button draws it.
    OpenTheChapter();
    EXPECT_EQ(RowKinds(), (std::vector<std::string>{"TaskItem", "LockItem", "TaskItem"}));
    EXPECT_EQ(Player.Text("UIChapterTask", "ChapterReward/RewardBtn/Label"), Text("LC_MENU_button_get"));
    Screenshot("progress-chapter-window");
    Player.Tap(RowOf(kStorehouse)->m_ReceiveBtn->GetNode());
    PlayUntil([] { return StateOf(kRaiseAHome) == cspb::QuestState::QuestStateTracing; }, 10);
    PlayFor(0.5);
    EXPECT_EQ(RowKinds(), (std::vector<std::string>{"TaskItem", "TaskItem", "TaskItem"}));
    EXPECT_EQ(RowOf(kRaiseAHome)->m_ProgressText->GetText(), "1/2");
    // Its button leads nowhere, and says so in the game's language.
    Player.Tap(RowOf(kRaiseAHome)->m_ReceiveBtn->GetNode());
    PlayUntil(
        [&] {
            return Player.IsShown("UIFloatTips") && Player.Text("UIFloatTips", "Txt") == Text("LC_MENU_no_shortcut");
        },
        10);
    EXPECT_EQ(Text("LC_MENU_no_shortcut"), "No shortcut leads there: find it in the town and tap it.");
    CloseTheChapter();

    // A home raised to the second level finishes the chapter: the panel offers its reward.
    UpgradeAHome();
    PlayUntil([] { return ChapterTaskMgr::I().IsCurChapterRewardFinsh(); }, 120);
    PlayFor(0.5);
    EXPECT_EQ(QuestText(), "Chapter 1: Settling in");
    EXPECT_EQ(Badge(), 2);
    OpenTheChapter();
    EXPECT_EQ(Player.Text("UIChapterTask", "ChapterReward/RewardBtn/Label"),
              Text("LC_QUEST_chapter_reward_receive_desc"));
    Screenshot("progress-chapter-done");

    // Drawing the chapter's reward opens the next chapter and the food bar, whose announcement flies to it.
    Player.Tap("UIChapterTask", "ChapterReward/RewardBtn");
    PlayUntil([] { return ChapterTaskMgr::I().CurrChapterCfgId() == kSecondChapter; }, 10);
    EXPECT_FALSE(Player.IsShown("UIChapterTask"));
    Player.WaitFor("UIFunctionOpen");
    const auto announcement = QEL::UI::WndMgr::Get<UIFunctionOpen>();
    const base::Vector3 chip = FunctionOpenMgr::I().GetFunction(kFoodBar)->GetNode()->Position();
    EXPECT_EQ(announcement->TrailEndPos(), chip);
    EXPECT_EQ(Player.Text("UIFunctionOpen", "FuncName"), Text("LC_UNLOCK_HUD_FOOD"));
    PlayUntil([&] { return announcement->V->UnlockNode->ActiveSelf(); }, 5);
    Screenshot("progress-unlock");
    PlayUntil([&] { return announcement->V->TrailFx->ActiveSelf(); }, 5);
    const float startDistance = (announcement->V->TrailFx->Position() - chip).Magnitude();
    PlayFor(0.25);
    ASSERT_TRUE(announcement->V->TrailFx->ActiveSelf());
    EXPECT_LT((announcement->V->TrailFx->Position() - chip).Magnitude(), startDistance * 0.75f);
    Screenshot("progress-unlock-trail");
    PlayUntil([] { return !WindowDriver::IsShown("UIFunctionOpen"); }, 5);
    PlayUntil([] { return !FunctionOpenMgr::I().GetFunction(kFoodBar)->HasLock(); }, 5);
    PlayFor(0.5);
    EXPECT_EQ(QuestText(), "(1/2) " + Text("LC_QUEST_UPGRADE_HALL_DESC"));
    Screenshot("progress-second-chapter");

    // The bar now works.
    Player.Tap(foodBar);
    Player.WaitFor("UIRssInventory");
}

TEST_F(ProgressPlay, AfterARestartTheChaptersRewardStillWaitsAndStillOpensTheLockedFoodBar)
{
    OnCityFounded = [](sandbox::City& city) { city.Journey.DrawnQuests = {kGatherWood, kStorehouse, kRaiseAHome}; };
    EnterCity();
    const auto chapterOffered = [] { return QuestText() == "Chapter 1: Settling in"; };
    PlayUntil(chapterOffered, 10);
    EXPECT_EQ(Badge(), 1);

    // A change of account restarts the game; the next log-in finds the chapter and the lock as they were.
    AllowError("[DestroyActor]");
    QEL::GameApp::I()->Restart();
    PlayFor(1);
    PlayUntil(
        [&] {
            return Log.Count("FlowController: RestartFlow, code: Success") == 1 && IsInCity() &&
                   Player.IsShown("UIHud") && chapterOffered();
        },
        120);
    PlayFor(2);
    EXPECT_EQ(Badge(), 1);
    EXPECT_FALSE(ChapterTaskMgr::I().IsFinshAllTask());
    const base::Ref<engine::Node> foodBar = Player.Find("UIHud", "RssFood/RssProgress/Background");
    EXPECT_EQ(Player.HitAt(ScreenCentreOf(foodBar)), Player.Find("UIHud", "RssFood/FunctionLock"));

    // Drawn from the panel, the chapter's reward opens the bar, announced once.
    Player.Tap("UIHud", "QuestBg");
    Player.WaitFor("UIFunctionOpen");
    PlayUntil([] { return !WindowDriver::IsShown("UIFunctionOpen"); }, 5);
    PlayUntil([] { return !FunctionOpenMgr::I().GetFunction(kFoodBar)->HasLock(); }, 5);
    EXPECT_EQ(ChapterTaskMgr::I().CurrChapterCfgId(), kSecondChapter);
    // Once a tap meant for the announcement can no longer be on its way.
    PlayFor(0.5);
    Player.Tap(foodBar);
    Player.WaitFor("UIRssInventory");
}

TEST_F(ProgressPlay, ANewFunctionsAnnouncementPlaysItsTimeAndATapThatComesAsItGoesReachesNothingBehindIt)
{
    DrawTheFirstChaptersReward();
    const double shownAt = engine::Time::UnscaledTime();
    // Where a player taps to close it: its middle, over the hall, and the sail button below.
    const base::Vector2 middle = ScreenCentreOf(Player.Find("UIFunctionOpen", "UnlockNode"));
    PlayUntil([] { return !WindowDriver::IsShown("UIFunctionOpen"); }, 5);
    EXPECT_NEAR(engine::Time::UnscaledTime() - shownAt, 2.85, 0.1);

    // The taps that were on their way as it went open neither the hall's ring nor the sea.
    Player.Thumb.Tap(middle);
    Player.Tap("UIHud", "SceneBtn");
    PlayFor(1);
    EXPECT_FALSE(IsTheHallsRingOpen());
    EXPECT_FALSE(Player.IsShown("UIExplorationHud"));
    EXPECT_TRUE(IsInCity());
    Screenshot("progress-unlock-late-taps");

    // A moment later the town takes its taps again.
    Player.Thumb.Tap(middle);
    PlayUntil(IsTheHallsRingOpen, 5);
}

TEST_F(ProgressPlay, AQuestOfABuildingCallsItByTheNameThatTheBuildingBears)
{
    DrawTheFirstChaptersReward();
    PlayUntil([] { return !WindowDriver::IsShown("UIFunctionOpen"); }, 5);
    const auto nameOf = [](int64_t building, std::string_view language) {
        return QEL::LocalizationMgr::Get(XCfg::Building::I().Get(static_cast<int32_t>(building))->Name.Id, language);
    };
    // The second chapter's first quest, on the HUD, names the hall as the hall's own name does.
    PlayUntil([] { return QuestText().starts_with("(1/2) "); }, 10);
    EXPECT_EQ(nameOf(BuildingIDType::CityHall, "en"), "Harbour Hall");
    EXPECT_THAT(QuestText(), testing::HasSubstr("Harbour Hall"));
    Screenshot("progress-second-chapter-hall");

    // So does every quest that counts buildings of a kind or their levels, in each language.
    const auto lower = [](std::string text) {
        std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    };
    ASSERT_EQ(nameOf(BuildingIDType::CityHall, "cn"), "港务大厅");
    const auto& traces = XCfg::TraceName::I();
    for (const auto& quest : XCfg::ChapterQuest::I().All()) {
        if (quest->TraceID != traces.TraceBuildingCnt() && quest->TraceID != traces.TraceBuildingMaxLv()) {
            continue;
        }
        for (const char* language : {"en", "cn"}) {
            const std::string building = lower(nameOf(quest->FilterArgs.at(0), language));
            for (const std::string& key : {quest->Name.Id, quest->Desc.Id}) {
                EXPECT_THAT(lower(QEL::LocalizationMgr::Get(key, language)), testing::HasSubstr(building))
                    << key << " in " << language;
            }
        }
    }
}

} // namespace
} // namespace test
