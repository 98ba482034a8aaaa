/*
 * Drives the story choice window and its result window through a running UI, with stepped frames
 * and simulated taps, and checks the texts, scales and outgoing requests that follow. Plot and
 * Answer build by hand the data that the windows open with, and Own sets what the player can pay.
 * The fixture hooks the message log and the result event, so a test reads what went out from Sent
 * and SentFail and what the result window announced from Negative. Managers and settings are
 * singletons that outlive a test, so TearDown has to take back what SetUp or a test put there.
 */
#include "game/guide/story/UIChoice.h"
#include "game/guide/story/UIChoiceResult.h"

#include "config/tables/assets.h"
#include "config/tables/common.h"
#include "core/events/EventMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/RegisterTypes.h"
#include "game/guide/ProgressTypes.h"
#include "game/guide/story/ChoiceMgr.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "net/messages/MessageMgr.h"
#include "protocol/RegisterTypes.h"
#include "protocol/messages/asset.h"
#include "protocol/messages/common.h"
#include "protocol/messages/story.h"
#include "script/RegisterTypes.h"
#include "support/game/ChoiceOptions.h"
#include "support/game/OwnedAssets.h"
#include "support/ui/ViewChecks.h"
#include "support/ui/WindowTest.h"
#include "tablebaker/TableStep.h"
#include "ui/lists/QELLoopListView.h"
#include "ui/lists/QELLoopListViewItem.h"
#include "ui/widgets/controls/QELToggle.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/WndMgr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Q7::ScriptGame::Choice {
namespace {

using QEL::EventMgr;
using QEL::MessageMgr;
using QEL::UI::WndMgr;
using testing::ElementsAre;
using testing::IsEmpty;
using Asset = XCfg::RssIDType;

// The castaway's story: its second plot, with a plain option and the meal (one cost and a wait), shown here with the
// first plot's option to leave him, used up. The meal's option may also stand for a delivery of three costs.
constexpr int32_t kAboard = 1002;
constexpr int32_t kBiscuits = 100202;
constexpr int32_t kMeal = 100201;
constexpr int32_t kUsedUp = 100102;
// Delivery ids go into externalGameID and decide the costs that an option shows. Sent holds the
// option's own id instead, so the meal is recorded as 100201 whichever delivery it stands for.
constexpr int32_t kMealDelivery = 1301002;
constexpr int32_t kBigDelivery = 1301001;

/// Listens to the windows' events for the test.
class Listener final : public Object
{};

// GoogleTest makes a new fixture object for each test, so the recording vectors start empty.
// Within one test they keep growing unless it clears them.
class StoryWindowsTest : public test::WindowTest
{
protected:
    void SetUp() override
    {
        ScriptCore::RegisterTypes();
        ScriptGame::RegisterTypes();
        RegisterProgressTypes();
        cspb::RegisterTypes();
        test::AllowError("Image not found");
        // The expected strings of the tests come from this list: LC_STORY_MEAL_COOKING, for
        // example, is why ProgressText reads "Cooking" during the wait.
        test::SetTexts({{"LC_STORY_ABOARD_TITLE", "The stranger's sack"},
                        {"LC_STORY_ROPE_RESULT_TITLE", "Safe aboard"},
                        {"LC_STORY_LEAVE_TOO_LATE", "Too late."},
                        {"LC_STORY_MEAL_COOKING", "Cooking"},
                        {"LC_STORY_option_effect_unsatisfy_1", "Happier"},
                        {"LC_STORY_option_effect_unsatisfy_2", "Grumpier"},
                        {"LC_RSS_FOOD", "Food"},
                        {"LC_RSS_IRON", "Iron"},
                        {"LC_BUFF_PACE", "Pace"},
                        {"LC_BUFF_BEDS", "Beds"}});
        StartUi("", {"story", "kit", "design", "config", "script", "hud"},
                [](baker::Baker& baker) { baker.AddStep(std::make_unique<baker::TableStep>()); });
        PlayerAssetMgr::I().Init();
        // 120 wood covers the 50 that the big delivery needs, so only its food and iron fall
        // short. A test that wants the meal to be paid has to add food first.
        Own({{Asset::RssIDWood, 120}});
        ChoiceMgr::I().Init();
        // Sent and SentFail are filled together, so the same index in both belongs to one request.
        // Other kinds of message fail the cast and leave no trace. The handler captures this
        // fixture and must be removed before the fixture goes.
        MessageMgr::LogMessageHandler = [this](const cspb::IMessage& message, std::string_view) {
            if (const auto* choice = dynamic_cast<const cspb::StoryChoiceOptionReq*>(&message)) {
                Sent.push_back(choice->optionID);
                SentFail.push_back(choice->isFail);
            }
            return false;
        };
        // Events is the key under which TearDown removes this handler again. The lambda keeps a
        // pointer to Negative, so it must not stay registered after the test.
        EventMgr::I().RegisterEvent(Events, [negative = &Negative](const TEventUIChoiceResult& event) {
            negative->push_back(event.IsNegative);
        });
    }

    // The hooks that point into this fixture go first, so nothing that the managers do while
    // shutting down can reach its vectors. The base class comes last, after the managers that were
    // started on top of its UI.
    void TearDown() override
    {
        EventMgr::I().UnregisterEvent(Events);
        MessageMgr::LogMessageHandler = {};
        ChoiceMgr::I().DeInit();
        PlayerAssetMgr::I().DeInit();
        // Only one test sets its own settings, but they are cleared after each one, so that its
        // slower timing can't leak into the next.
        QEL::SingletonConfig<ChoiceConfig>::Set(nullptr);
        WindowTest::TearDown();
    }

    static void Own(const std::vector<std::pair<int64_t, int64_t>>& assets) { test::OwnAssets(assets); }

    /// With `mealDelivery` the meal stands for another delivery.
    static Ptr<UIChoiceData> Plot(Action<bool> onToggle = {}, int32_t mealDelivery = kMealDelivery)
    {
        // Each call makes new objects with the same ids. A refresh with a second plot therefore
        // can't rely on finding the same option object again.
        const auto data = New<UIChoiceData>();
        data->StoryId = 1001;
        data->CurPlot = New<cspb::Polt>();
        data->CurPlot->cfgID = kAboard;
        // A delivery of 0 makes a plain option: it shows no cost and is sent without a wait.
        const auto add = [&](int32_t id, int32_t delivery, bool usedUp) {
            const auto option = data->CurPlot->options.emplace_back(New<cspb::PoltOption>());
            option->cfgID = id;
            option->externalGameID = delivery;
            option->isUseLess = usedUp;
        };
        add(kBiscuits, 0, false);
        add(kMeal, mealDelivery, false);
        add(kUsedUp, 0, true);
        data->OnToggleChange = std::move(onToggle);
        data->ChoiceToggleText = "LC_EXPLORE_explore_automatic_return";
        return data;
    }

    // Throws instead of returning null, so a missing option ends the test with a clear message.
    // The tests look a row up again after a refresh rather than keep the one from before.
    static Ref<Node> Option(int32_t id)
    {
        if (const Ref<Node> item = test::ShownChoiceOption(id)) {
            return item;
        }
        throw std::runtime_error("the option is not listed");
    }

    // The windows hide a part by scaling it to zero, so the scale is what tells whether it shows.
    // The part itself must exist, as the result of Find is used directly.
    static bool IsShownPart(const Ref<Node>& item, const std::string& part)
    {
        return item->Find(part)->LocalScale() != Vector3::Zero;
    }

    static std::string TextOf(const Ref<Node>& item, const std::string& part)
    {
        return item->Find(part)->GetComponent<QELText>()->GetText();
    }

    /// The tips that are on the screen now, oldest first.
    static std::vector<std::string> Tips() { return test::WindowDriver::ShownTexts("UIFloatTips"); }

    // Each tuple is the effect's type, id and value, and the effects keep the order given here.
    // Kinds that need no id, such as SatisfyInc, pass 0. The option is fixed at 100101, so the
    // result's title is the same whatever the effects are.
    static Ptr<UIChoiceResultData> Answer(std::vector<std::tuple<int32_t, int64_t, int64_t>> effects,
                                          Action<> onClose = {})
    {
        const auto ntf = New<cspb::StoryChoiceOptionNtf>();
        ntf->storyID = 1001;
        ntf->optionID = 100101;
        for (const auto& [type, id, val] : effects) {
            const auto effect = ntf->effects.emplace_back(New<cspb::PlayerEffect>());
            effect->effectType = type;
            effect->id = id;
            effect->val = val;
        }
        const auto data = New<UIChoiceResultData>();
        data->ChoiceNtf = ntf;
        data->OnCloseChoiceResult = std::move(onClose);
        return data;
    }

    // Needs an open result window, since the path is looked up from there.
    static bool IsShownPanel(const std::string& path)
    {
        return WndMgr::Get<UIChoiceResult>()->GetChild(path)->LocalScale() != Vector3::Zero;
    }

    Ptr<Listener> Events = New<Listener>();
    std::vector<int32_t> Sent;
    std::vector<bool> SentFail;
    std::vector<bool> Negative;
};

// Faults of other views are let through; only those whose text contains "Choice" fail the test. An
// empty list passes as well.
TEST_F(StoryWindowsTest, TheirViewsMatchTheirTemplates)
{
    // Only the story's templates are baked here.
    EXPECT_THAT(test::FindViewFaults(), testing::Each(testing::Not(testing::HasSubstr("Choice"))));
}

// No window is opened here. The option comes from DataExt, as CurPlot stays unset, and isFail is
// the opposite of won: playing true, then false, records false, then true.
TEST_F(StoryWindowsTest, AnOptionPlayedAsAMiniGameTellsTheServerWhetherTheGameWasLost)
{
    UIChoiceData plot;
    plot.StoryId = 1001;
    plot.DataExt = New<UIChoiceDataExt>();
    plot.DataExt->OptionId = kMeal;
    for (const bool won : {true, false}) {
        ChoiceMgr::I().StoryMakeChoice(ChoiceMgr::MiniGameChoice(plot, won));
    }
    EXPECT_THAT(Sent, ElementsAre(kMeal, kMeal));
    EXPECT_THAT(SentFail, ElementsAre(false, true));
}

// One window is taken through an option that is too dear, one that is used up, one that waits and
// one that is plain. Sent is not cleared in between, so each check lists everything sent so far.
TEST_F(StoryWindowsTest, EachOptionShowsItsCostsAndOnlyTheFreeOrAffordableOnesAreSent)
{
    Open<UIChoice>(Plot());
    StepFrames(3);
    EXPECT_EQ(Player.Text("UIChoice", "TitleText"), "The stranger's sack");

    // One cost shows as a deduction without a list; three add the list button; none shows no cost at all.
    const Ref<Node> meal = Option(kMeal);
    EXPECT_EQ(TextOf(meal, "CostText"), "-5");
    EXPECT_TRUE(IsShownPart(meal, "CostImage"));
    EXPECT_FALSE(IsShownPart(meal, "CostMenuClick"));
    EXPECT_FALSE(IsShownPart(Option(kBiscuits), "CostImage"));
    Screenshot("story-choice-options");

    // A delivery of wood, food and iron asks for food and iron that the player lacks: one tip for each, and nothing is
    // sent.
    const auto window = WndMgr::Get<UIChoice>();
    // The window stays open and gets another plot: the new data goes in first, then Refresh shows
    // it. The option keeps its id, so only the delivery behind it changes.
    window->SetInitData(Plot({}, kBigDelivery));
    window->Refresh();
    StepFrames(2);
    const Ref<Node> big = Option(kMeal);
    EXPECT_EQ(TextOf(big, "CostText"), "-50");
    EXPECT_TRUE(IsShownPart(big, "CostMenuClick"));
    Player.Tap(big);
    RunFor(0.5);
    // Wood is not expected here, because 120 covers the 50 needed. The matcher allows further
    // tips, so older ones still on the screen do no harm.
    EXPECT_THAT(Tips(), testing::IsSupersetOf({"资源不足，需要Food", "资源不足，需要Iron"}));
    EXPECT_THAT(Sent, IsEmpty());
    window->SetInitData(Plot());
    window->Refresh();
    StepFrames(2);

    // A used-up option explains itself.
    Player.Tap(Option(kUsedUp));
    RunFor(0.5);
    EXPECT_THAT(Tips(), testing::Contains("Too late."));
    EXPECT_THAT(Sent, IsEmpty());

    // The meal waits for its pot: the choice goes out once the five points have popped.
    Own({{Asset::RssIDFood, 10}});
    Player.Tap(Option(kMeal));
    StepFrames(2);
    EXPECT_TRUE(Player.IsVisible("UIChoice", "ProgressBg"));
    EXPECT_EQ(Player.Text("UIChoice", "ProgressText"), "Cooking");
    // The tap only starts the wait. A request recorded at this point would mean that the choice
    // had gone out before its time.
    EXPECT_THAT(Sent, IsEmpty());
    Screenshot("story-choice-waiting");
    // The default wait is 1.25 s, five points of 0.25 s each, so 1.5 s is enough to see it end.
    RunFor(1.5);
    EXPECT_THAT(Sent, ElementsAre(kMeal));
    EXPECT_EQ(ChoiceMgr::I().CurrStoryOptionId(), kMeal);
    EXPECT_EQ(ChoiceMgr::I().CurrStoryCfgId(), kAboard);

    // A plain option is sent with the tap.
    ChoiceMgr::I().OpenStory(1001, Plot()->CurPlot);
    StepFrames(2);
    Player.Tap(Option(kBiscuits));
    // Unlike for the meal, no time is run between the tap and this check. The meal is still listed
    // first because it was sent earlier in the test.
    EXPECT_THAT(Sent, ElementsAre(kMeal, kBiscuits));
}

// The settings asset times the points, each pops past its size before it settles, and a refresh meanwhile keeps the
// choice that the player made.
TEST_F(StoryWindowsTest, TheWaitingPointsPopAsTheSettingsSayAndARefreshKeepsTheChoice)
{
    // A point takes 0.4 s to pop and 0.1 s of delay, so five of them make 2.5 s, twice the default
    // wait. The settings are in place before the window opens.
    const Ptr<ChoiceConfig> settings = New<ChoiceConfig>();
    settings->OnePointPopTime = 0.4f;
    settings->OnePointPopDelayTime = 0.1f;
    QEL::SingletonConfig<ChoiceConfig>::Set(settings);
    Open<UIChoice>(Plot());
    StepFrames(3);
    Own({{Asset::RssIDFood, 10}});
    Player.Tap(Option(kMeal));
    const Ref<Node> first = WndMgr::Get<UIChoice>()->GetChild("ProgressBg/Cover1");
    float largest = 0;
    // 25 steps of 0.02 s make 0.5 s, the first point's whole turn. The scale is read at each step
    // because the overshoot is over by the end, when the point has settled at 1.
    for (int frame = 0; frame < 25; ++frame) {
        Step(0.02f);
        largest = std::max(largest, first->LocalScale().x);
    }
    EXPECT_GT(largest, 1.05f) << "the pop overshoots";
    EXPECT_FLOAT_EQ(first->LocalScale().x, 1);

    const auto window = WndMgr::Get<UIChoice>();
    window->SetInitData(Plot());
    window->Refresh();
    // Five points of half a second each: not yet at the defaults' 1.25 s, sent by 2.5 s.
    RunFor(0.9);
    // The 0.5 s stepped above and these 0.9 s make 1.4 s. The default times would have sent the
    // choice by now, so an empty list shows that the settings count.
    EXPECT_THAT(Sent, IsEmpty());
    // This brings the total to 2.6 s, just past the 2.5 s needed. A single entry also shows that
    // the refresh neither dropped the choice nor sent it twice.
    RunFor(1.2);
    EXPECT_THAT(Sent, ElementsAre(kMeal));
}

TEST_F(StoryWindowsTest, TheToggleCallsOnlyTheCurrentCallbackAndOnlyWhenItChanges)
{
    std::vector<std::string> calls;
    // The name is captured by copy, since the parameter is gone by the time the toggle calls back.
    // The list is captured by reference, so that the callbacks all write to the same one.
    const auto callback = [&calls](const std::string& name) {
        return Action<bool>{[&calls, name](bool isOn) { calls.push_back(name + (isOn ? " on" : " off")); }};
    };
    Open<UIChoice>(Plot(callback("first")));
    const auto window = WndMgr::Get<UIChoice>();
    for (const std::string name : {"second", "third"}) {
        window->SetInitData(Plot(callback(name)));
        window->Refresh();
    }
    StepFrames(2);
    EXPECT_THAT(calls, IsEmpty());
    // The row is made ready, but the plot keeps it out of sight.
    EXPECT_FALSE(Player.IsVisible("UIChoice", "Toggle"));
    const auto toggle = window->GetComponent<QEL::UI::QELToggle>("Toggle");
    // Flipping the current value guarantees a change. The entry "third on" shows that the toggle
    // was off before, and that the callbacks of the first two plots were replaced rather than
    // added to.
    toggle->SetIsOn(!toggle->IsOn());
    EXPECT_THAT(calls, ElementsAre("third on"));

    // Without a callback the listener goes.
    window->SetInitData(Plot());
    window->Refresh();
    // This flips the toggle back to off, so a listener left behind would have added "third off".
    toggle->SetIsOn(!toggle->IsOn());
    EXPECT_THAT(calls, ElementsAre("third on"));
}

TEST_F(StoryWindowsTest, TheResultSortsGainsLossesAndChangesIntoTheirPanels)
{
    const XCfg::PlayerEffectType& kinds = XCfg::PlayerEffectType::I();
    struct Case
    {
        std::vector<std::tuple<int32_t, int64_t, int64_t>> Effects;
        std::vector<bool> Shown; // gains only, losses only, both, changes
        // In these cases one loss is enough to make the result negative, even beside a gain.
        bool IsNegative;
    };
    // Besides assets, a new worker counts as a gain and sick workers as a loss, so the last case
    // belongs in the panel for both.
    const std::vector<Case> cases = {
        {{{kinds.AssetAdd(), Asset::RssIDWood, 15}}, {true, false, false, false}, false},
        {{{kinds.AssetLost(), Asset::RssIDFood, 5}}, {false, true, false, false}, true},
        {{{kinds.AssetAdd(), Asset::RssIDWood, 15}, {kinds.AssetLost(), Asset::RssIDFood, 5}},
         {false, false, true, false},
         true},
        {{{kinds.SatisfyInc(), 0, 300}}, {false, false, false, true}, false},
        {{{kinds.WorkerAdd(), 19320001, 1}, {kinds.WorkerSick(), 0, 2}}, {false, false, true, false}, true},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // The subscription lasts for the whole test, so the record is emptied before each opening.
        // The check for a single element then shows that the window announces its result once.
        Negative.clear();
        Open<UIChoiceResult>(Answer(cases[i].Effects));
        StepFrames(2);
        EXPECT_EQ(Player.Text("UIChoiceResult", "TitleText"), "Safe aboard") << i;
        EXPECT_THAT((std::vector<bool>{IsShownPanel("Benefit"), IsShownPanel("Lose"), IsShownPanel("BenefitAndLose"),
                                       IsShownPanel("Buff")}),
                    testing::ElementsAreArray(cases[i].Shown))
            << i;
        EXPECT_THAT(Negative, ElementsAre(cases[i].IsNegative)) << i;
        // Each cell hangs from its top left corner.
        for (const char* path : {"RewardScroll", "LoseScroll", "Rewards", "Loses"}) {
            // The four lists are checked in each case, whichever panel is shown. A list without
            // shown items passes.
            const auto list = WndMgr::Get<UIChoiceResult>()->GetComponent<QELLoopListView>(path);
            for (const auto& item : list->ShownItems()) {
                EXPECT_EQ(item->CachedRectTransform().Pivot(), Vector2(0, 1)) << i << path;
            }
        }
        WndMgr::Hide<UIChoiceResult>();
        StepFrames(1);
    }
}

// Five of the six effects are changes, but there are four rows: they take the first four in order,
// and the fifth one's 900 appears in none of them. The gained wood takes no row either.
TEST_F(StoryWindowsTest, TheFirstFourChangesShowInTheirColoursAndClosingRunsTheStoryOn)
{
    const XCfg::PlayerEffectType& kinds = XCfg::PlayerEffectType::I();
    int closed = 0;
    Open<UIChoiceResult>(Answer({{kinds.AddBuff(), 1170012, 500},
                                 {kinds.AddBuff(), 1170001, -3},
                                 {kinds.SatisfyDec(), 0, 200},
                                 {kinds.SatisfyInc(), 0, -100},
                                 {kinds.AddBuff(), 1170012, 900},
                                 {kinds.AssetAdd(), Asset::RssIDWood, 15}},
                                {[&closed] { ++closed; }}));
    StepFrames(2);
    const auto row = [this](int index, const std::string& part) {
        return Player.Text("UIChoiceResult", "Buff/buffItem" + std::to_string(index) + "/" + part);
    };
    EXPECT_EQ(row(0, "buffDesc"), "Pace");
    // The buff decides the format: 500 for 1170012 reads 5.00 %, a hundred to the percent, while
    // -3 for 1170001 stays a plain number. The colour of a buff follows its sign.
    EXPECT_EQ(row(0, "buffChange"), "<color=#80e14a>5.00 %</color>");
    EXPECT_EQ(row(1, "buffDesc"), "Beds");
    EXPECT_EQ(row(1, "buffChange"), "<color=#e14a4a>-3</color>");
    EXPECT_EQ(row(2, "buffDesc"), "Grumpier");
    EXPECT_EQ(row(2, "buffChange"), "<color=#e14a4a>200</color>");
    // Satisfaction that rises is green whatever its sign.
    EXPECT_EQ(row(3, "buffChange"), "<color=#80e14a>-100</color>");
    Screenshot("story-result-changes");

    Player.Tap("UIChoiceResult", "CloseBtn");
    StepFrames(2);
    EXPECT_FALSE(Player.IsShown("UIChoiceResult"));
    EXPECT_EQ(closed, 1);

    // Two changes leave the last two rows empty.
    Open<UIChoiceResult>(Answer({{kinds.SatisfyInc(), 0, 300}, {kinds.AddBuff(), 1170001, 2}}));
    StepFrames(2);
    const auto result = WndMgr::Get<UIChoiceResult>();
    // The first opening filled all four rows, so this also shows that none of its changes are left
    // in rows 2 and 3.
    EXPECT_NE(result->GetChild("Buff/buffItem1")->LocalScale(), Vector3::Zero);
    EXPECT_EQ(result->GetChild("Buff/buffItem2")->LocalScale(), Vector3::Zero);
    EXPECT_EQ(result->GetChild("Buff/buffItem3")->LocalScale(), Vector3::Zero);
}

} // namespace
} // namespace Q7::ScriptGame::Choice
