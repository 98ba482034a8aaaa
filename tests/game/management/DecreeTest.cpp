/*
 * Tests the decrees from the manager up to the windows. The first tests drive LDecreeMgr alone: a
 * request goes out, Notify plays the server's reply through MessageMgr, and the listeners tally
 * what changed. The later ones open the decree list, the publish window and the record player on
 * the same manager and work them by taps. A publish thus takes two steps, and tests place closing,
 * log-out or another decree's notice between them. The chosen music is kept in the preferences,
 * which outlast a manager's life, so the fixture clears it on both sides of a test.
 */
#include "ManagementWindowTest.h"

#include "config/tables/assets.h"
#include "config/tables/policies.h"
#include "config/tables/workers.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Node.h"
#include "game/management/decree/DecreeEvents.h"
#include "game/management/decree/LDecreeMgr.h"
#include "game/management/decree/PolicyItem.h"
#include "game/management/decree/UICityPolicy.h"
#include "game/management/decree/UIPolicyMusic.h"
#include "game/management/decree/UIPolicyPublish.h"
#include "support/ui/ViewChecks.h"
#include "ui/UIHelper.h"
#include "ui/lists/QELLoopListView.h"

#include <gmock/gmock.h>

namespace Q7::ScriptGame {
namespace {

using RationCenter::LDecreeMgr;
using RationCenter::TEventPolicyMusicChange;
using testing::ElementsAre;
using XCfg::RssIDType;

// The sample decrees: four of their own, and three music decrees of which the last needs a city hall of level 2.
constexpr const char* kListener = "DecreeTest";
constexpr std::int32_t kHurry = 1;
constexpr std::int32_t kToast = 2;
constexpr std::int32_t kCare = 4;
constexpr std::int32_t kShanty = 5;
constexpr std::int32_t kWaltz = 6;
constexpr std::int32_t kDrums = 7;

// Both times are moments in milliseconds, not durations: endTs is when the decree stops being in
// force, cd when it may be published again. With cd 60000 and endTs 30000 ahead, it runs for 30
// seconds and then rests for 30 more; an endTs of 0 lies in the past.
Ptr<cspb::PolicyInfo> Info(std::int32_t id, std::int64_t cd, std::int64_t endTs)
{
    const Ptr<cspb::PolicyInfo> info = New<cspb::PolicyInfo>();
    info->policyID = id;
    info->cd = cd;
    info->endTs = endTs;
    return info;
}

void Notify(std::vector<Ptr<cspb::PolicyInfo>> infos)
{
    const Ptr<cspb::DistributionCenterPolicyNtf> ntf = New<cspb::DistributionCenterPolicyNtf>();
    ntf->infoList = std::move(infos);
    MessageMgr::HandleMessage(ntf);
}

class Decrees : public ManagementWindowTest
{
protected:
    void SetUp() override
    {
        ManagementWindowTest::SetUp();
        // The key has to go before Init, so the manager starts with no chosen music whatever an
        // earlier run stored.
        engine::Preferences::DeleteKey(LDecreeMgr::m_MusicNameSaveKey);
        Decree.Init();
        Decree.SetActive(true);
        EventMgr::I().RegisterEvent<TEventOnDecreeChange>(kListener, [this] { ++Changes; });
        EventMgr::I().RegisterEvent(
            kListener, [this](const TEventPolicyMusicChange& event) { Music.push_back(event.CDMusicName); });
    }

    void TearDown() override
    {
        EventMgr::I().UnregisterEvent(kListener);
        Decree.DeInit();
        engine::Preferences::DeleteKey(LDecreeMgr::m_MusicNameSaveKey);
        ManagementWindowTest::TearDown();
    }

    Ptr<PolicyItem> ItemOf(const Ptr<UICityPolicy>& window, std::int32_t policyId) const
    {
        // Searches the rows on display, not the decree table, so a decree without a shown row
        // gives null. Callers check for that before they use the item's view.
        const Ref<QELLoopListView> list = window->GetComponent<QELLoopListView>("List");
        for (const Ref<QELLoopListViewItem>& item : list->ShownItems()) {
            const Ptr<PolicyItem> policy = item->LoopListItemContainer.As<PolicyItem>();
            if (policy && policy->PolicyId() == policyId) {
                return policy;
            }
        }
        return nullptr;
    }

    static Ref<Node> Child(const Ptr<PolicyItem>& item, const std::string& path)
    {
        return UIHelper::GetChild(item->V->Root, path);
    }

    LDecreeMgr& Decree = LDecreeMgr::I();
    int Changes = 0;
    std::vector<std::string> Music;
    std::vector<std::int32_t> Answers;
};

TEST_F(Decrees, ItsViewsMatchTheirTemplates)
{
    EXPECT_EQ(test::FindViewFaults(), std::vector<std::string>{});
}

TEST_F(Decrees, OnlyTheAnswerAboutTheRequestedDecreeCompletesAPublish)
{
    Decree.RequestPublishDecree(kToast, [this](std::int32_t id) { Answers.push_back(id); });
    EXPECT_THAT(Sent, ElementsAre("DistributionCenterPolicyReq 2"));

    // A single entry about another decree, such as another device's publish, answers nothing.
    Notify({Info(kHurry, Now() + 60000, Now() + 30000)});
    EXPECT_TRUE(Answers.empty());
    EXPECT_EQ(Decree.PublishedPolicyCount(), 0);

    // Several entries never answer, even when the requested decree is among them.
    Notify({Info(kToast, Now() + 60000, Now() + 30000), Info(kCare, 0, 0)});
    EXPECT_TRUE(Answers.empty());

    Notify({Info(kToast, Now() + 60000, Now() + 30000)});
    EXPECT_THAT(Answers, ElementsAre(kToast));
    EXPECT_EQ(Decree.PublishedPolicyCount(), 1);
    EXPECT_EQ(Decree.GetPolicyDialogType(), XCfg::DialogueType::I().WineParty());
    // Each of the three notices so far raised a change, including the two that answered nothing.
    EXPECT_EQ(Changes, 3);

    // The answer is used up.
    Notify({Info(kToast, Now() + 60000, Now() + 30000)});
    EXPECT_THAT(Answers, ElementsAre(kToast));
    // The count is not a running total: after a repeat that nobody had requested it reads 0 again,
    // though the decree itself is still known, as the next check shows.
    EXPECT_EQ(Decree.PublishedPolicyCount(), 0);

    std::int64_t cool = 0;
    std::int64_t end = 0;
    EXPECT_TRUE(Decree.TryGetDecreeCd(kToast, cool, end));
    // The end lies 30000 ahead and the cooldown 60000, so the difference is -30000 whatever the
    // clock says. For an unknown decree the call fails and clears the value to 0.
    EXPECT_EQ(end - cool, -30000);
    EXPECT_FALSE(Decree.TryGetDecreeCd(kCare + 100, cool, end));
    EXPECT_EQ(cool, 0);
}

TEST_F(Decrees, ALogOutForgetsAPublishThatWasNeverAnswered)
{
    // The callback is dropped by DeInit, so after the next log-in the very notice that would have
    // answered it finds no request to complete.
    Decree.RequestPublishDecree(kToast, [this](std::int32_t id) { Answers.push_back(id); });
    Decree.DeInit();
    Decree.Init();
    Decree.SetActive(true);
    Notify({Info(kToast, Now() + 60000, Now() + 30000)});
    EXPECT_TRUE(Answers.empty());
    EXPECT_EQ(Decree.PublishedPolicyCount(), 0);
}

TEST_F(Decrees, OnlyTheNewestMusicDecreeIsKeptAndChosenMusicIsRemembered)
{
    EXPECT_EQ(LDecreeMgr::FirstMusicPolicyId(), kShanty);
    EXPECT_EQ(Decree.CurMusicId(), kShanty);
    EXPECT_EQ(Decree.GetCdBgm(), "") << "nothing was chosen";
    Decree.SetBgMusic(kShanty);
    EXPECT_FALSE(engine::Preferences::HasKey(LDecreeMgr::m_MusicNameSaveKey)) << "the default is not stored";

    Notify({Info(kShanty, Now() + 60000, Now() + 30000), Info(kWaltz, Now() + 60000, Now() + 30000)});
    std::int64_t cool = 0;
    std::int64_t end = 0;
    EXPECT_FALSE(Decree.TryGetDecreeCd(kShanty, cool, end));
    EXPECT_TRUE(Decree.TryGetDecreeCd(kWaltz, cool, end));
    EXPECT_EQ(Decree.CurMusicPolicy(), kWaltz) << "a running music decree comes first";

    // The choice is separate from what is in force: the waltz decree is still running, yet
    // CurMusicId follows the choice to the drums.
    Decree.SetBgMusic(kDrums);
    EXPECT_EQ(Decree.CurMusicId(), kDrums);
    EXPECT_EQ(Decree.GetCdBgm(), "cd_drums");
    Decree.ClearCDBgm();
    EXPECT_EQ(Decree.GetCdBgm(), "");

    Decree.SetActive(false);
    // An empty callback is accepted, and the answer still counts as a publish. It arrives while
    // the manager is inactive, so it is kept and shows up once the manager is active again.
    Decree.RequestPublishDecree(kShanty, {});
    Notify({Info(kShanty, Now() + 60000, Now() + 30000)});
    EXPECT_EQ(Decree.PublishedPolicyCount(), 0) << "inactive, the chatter is held back";
    EXPECT_EQ(Decree.GetPolicyDialogType(), 0);
    Decree.SetActive(true);
    EXPECT_EQ(Decree.PublishedPolicyCount(), 1);
}

TEST_F(Decrees, TheListEndsWithOneMusicDecreeAndShowsWhatRunsAndWhatRests)
{
    Own({{RssIDType::RssIDWater, 50}, {RssIDType::RssIDWood, 50}});
    // The first decree is in force for 30 seconds more. The second has its end behind it and its
    // cooldown ahead, so it rests, and neither can be published now.
    Notify({Info(kHurry, Now() + 90000, Now() + 30000), Info(kToast, Now() + 60000, 0)});
    const Ptr<UICityPolicy> window = Open<UICityPolicy>();
    EXPECT_THAT(window->DecreeCfgIdList(), ElementsAre(1, 2, 3, 4, kShanty));

    const Ptr<PolicyItem> hurry = ItemOf(window, kHurry);
    const Ptr<PolicyItem> toast = ItemOf(window, kToast);
    const Ptr<PolicyItem> care = ItemOf(window, kCare);
    ASSERT_TRUE(hurry && toast && care);
    EXPECT_EQ(hurry->V->Title->GetText(), "All Hands");
    EXPECT_EQ(hurry->V->StatusText->GetText(), "In force:");
    EXPECT_EQ(toast->V->StatusText->GetText(), "Resting:");
    EXPECT_FALSE(Child(hurry, "Button")->ActiveSelf());
    EXPECT_FALSE(Child(toast, "Button")->ActiveSelf());
    EXPECT_TRUE(Child(care, "Button")->ActiveSelf());
    EXPECT_FALSE(Child(care, "Status")->ActiveSelf());
    EXPECT_FALSE(Child(care, "Switch")->ActiveSelf()) << "only the music decree has the switch";
    NextFrame(1.5);
    NextFrame();
    // The first decree had 30 seconds left; after 1.5 and one more frame somewhat under 28.5
    // remain, and the display drops the fraction.
    EXPECT_EQ(hurry->V->LeftTime->GetText(), "00:00:28");
    Screenshot("management-decrees");

    // A music decree published elsewhere takes the last place.
    Notify({Info(kWaltz, Now() + 60000, Now() + 30000)});
    // The open window follows the notice by itself: the waltz replaces the shanty instead of
    // joining it, so the list stays at five.
    EXPECT_EQ(window->DecreeCfgIdList().back(), kWaltz);
    EXPECT_EQ(window->DecreeCfgIdList().size(), 5U);
}

TEST_F(Decrees, TheLeftTimeRunsOutAtTheLastSecond)
{
    Notify({Info(kCare, Now() + 1000, 0)});
    const Ptr<UICityPolicy> window = Open<UICityPolicy>();
    const Ptr<PolicyItem> care = ItemOf(window, kCare);
    ASSERT_TRUE(care);
    // The argument is the moment to count down to, not the current time. A full 1000 milliseconds
    // still show as one second; 999 come to no whole second, so the call returns false and the
    // item offers its button again.
    EXPECT_TRUE(care->RefreshTime(Now() + 1000));
    EXPECT_EQ(care->V->LeftTime->GetText(), "00:00:01");
    EXPECT_FALSE(care->RefreshTime(Now() + 999));
    EXPECT_TRUE(Child(care, "Button")->ActiveSelf());
    EXPECT_FALSE(Child(care, "Status")->ActiveSelf());
}

TEST_F(Decrees, EachPublishWindowPaysForItsOwnDecree)
{
    Own({{RssIDType::RssIDWater, 50}, {RssIDType::RssIDOil, 50}, {RssIDType::RssIDPlastic, 50}});
    const Ptr<UICityPolicy> list = Open<UICityPolicy>();
    Player.Tap(ItemOf(list, kToast)->V->GoButton);
    Player.WaitFor("UIPolicyPublish");
    // Holding this pointer keeps the first window's object alive after it is closed, so the second
    // window cannot get the same address and the comparison below means something.
    const Ptr<UIPolicyPublish> toast = WndMgr::Get<UIPolicyPublish>();
    EXPECT_EQ(Player.Text("UIPolicyPublish", "titleBg/Title"), "A Toast");
    EXPECT_EQ(Player.Text("UIPolicyPublish", "Cost/Amount"), "10");
    EXPECT_EQ(Player.Text("UIPolicyPublish", "CdText"), "00:03:00");
    Screenshot("management-decree-publish");
    Player.Tap("UIPolicyPublish", "windowRoot/Body/titleBg/CloseBtn");
    Step();
    EXPECT_FALSE(Player.IsShown("UIPolicyPublish"));

    // Opened again for another decree, the window is a new one: it shows and pays for the new decree.
    Player.Tap(ItemOf(list, kCare)->V->GoButton);
    Player.WaitFor("UIPolicyPublish");
    EXPECT_NE(WndMgr::Get<UIPolicyPublish>(), toast);
    EXPECT_EQ(Player.Text("UIPolicyPublish", "titleBg/Title"), "Sick Bay");
    Player.Tap("UIPolicyPublish", "OkButton");
    // One request in all: opening and closing the first window sent nothing.
    EXPECT_THAT(Sent, ElementsAre("DistributionCenterPolicyReq 4"));

    Notify({Info(kCare, Now() + 60000, Now() + 30000)});
    StepFrames(2);
    EXPECT_FALSE(Player.IsShown("UIPolicyPublish"));
    EXPECT_FALSE(Player.IsShown("UICityPolicy")) << "a published decree closes the list too";
    EXPECT_EQ(Decree.PublishedPolicyCount(), 1);
}

TEST_F(Decrees, APublishIsRefusedOnTheClientWithoutTheCost)
{
    // The toast costs 10, so with 1 water the tap must send no request and leave the window open.
    Own({{RssIDType::RssIDWater, 1}});
    const Ptr<UIPolicyPublishData> data = New<UIPolicyPublishData>();
    data->PolicyId = kToast;
    Open<UIPolicyPublish>(data);
    Player.Tap("UIPolicyPublish", "OkButton");
    EXPECT_TRUE(Sent.empty());
    Step();
    EXPECT_TRUE(Player.IsShown("UIPolicyPublish"));
}

TEST_F(Decrees, AnAnswerAfterThePublishWindowClosedTouchesNothing)
{
    Own({{RssIDType::RssIDWater, 50}});
    const Ptr<UIPolicyPublishData> data = New<UIPolicyPublishData>();
    data->PolicyId = kToast;
    Open<UIPolicyPublish>(data);
    Player.Tap("UIPolicyPublish", "OkButton");
    ASSERT_THAT(Sent, ElementsAre("DistributionCenterPolicyReq 2"));
    // The window closes between request and reply. The manager still holds the pending request, so
    // the reply has to count as a publish without reaching into the closed window or bringing it
    // back.
    Player.Tap("UIPolicyPublish", "windowRoot/Body/titleBg/CloseBtn");
    StepFrames(2);
    ASSERT_FALSE(WndMgr::Get<UIPolicyPublish>());

    Notify({Info(kToast, Now() + 60000, Now() + 30000)});
    StepFrames(2);
    EXPECT_EQ(Decree.PublishedPolicyCount(), 1) << "the decree was still published";
    EXPECT_FALSE(Player.IsShown("UIPolicyPublish"));
}

TEST_F(Decrees, TheRecordPlayerChangesTheMusicAndWrapsAround)
{
    Own({{RssIDType::RssIDWood, 50}});
    const Ptr<UIPolicyMusic> player = Open<UIPolicyMusic>();
    int changes = 0;
    // Counts completed changes. The music that starts with the window came before this was set, so
    // the tally begins at 0.
    player->SetOnChangeMusicSuccess([&changes] { ++changes; });
    EXPECT_EQ(player->CurPolicyMusicId(), kShanty);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_THAT(Music, ElementsAre("cd_shanty"));
    EXPECT_EQ(Player.Text("UIPolicyMusic", "MusicName"), "Haul Away");
    RunFor(0.5);
    Screenshot("management-record-player");

    // Tapping the track that plays changes nothing.
    player->PreParePlayMusic(kShanty, 0);
    EXPECT_EQ(changes, 0);

    // Left of the first record lies the last, which is locked.
    Player.Tap("UIPolicyMusic", "LeftBtn");
    // The wrap from the first record leads to the locked drums, so the player stays on the shanty
    // and reports no change.
    EXPECT_EQ(player->CurPolicyMusicId(), kShanty);
    EXPECT_EQ(changes, 0);

    Player.Tap("UIPolicyMusic", "RightBtn");
    EXPECT_EQ(player->CurPolicyMusicId(), kWaltz);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Decree.CurMusicId(), kWaltz);
    // The manager knows the new choice as soon as the button is tapped, but the music event comes
    // later, when the tone arm has finished moving; hence the wait before the second track is
    // expected.
    RunFor(1.5);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_THAT(Music, ElementsAre("cd_shanty", "cd_waltz"));
    EXPECT_EQ(Player.Text("UIPolicyMusic", "MusicName"), "Lanterns on the Water");
}

TEST_F(Decrees, TheToneArmOfAClosedRecordPlayerCallsNothing)
{
    const Ptr<UIPolicyMusic> player = Open<UIPolicyMusic>();
    Player.Tap("UIPolicyMusic", "RightBtn");
    Player.Tap("UIPolicyMusic", "windowRoot/Body/titleBg/CloseBtn");
    // Gives the arm time to move on after the window has closed. The shanty in the list comes from
    // opening the player.
    RunFor(1);
    EXPECT_FALSE(WndMgr::Get<UIPolicyMusic>());
    EXPECT_THAT(Music, ElementsAre("cd_shanty")) << "the closed player started no music";
    // The choice was stored at the tap, so it outlives the window even though the waltz was never
    // started.
    EXPECT_EQ(Decree.CurMusicId(), kWaltz);
}

} // namespace
} // namespace Q7::ScriptGame
