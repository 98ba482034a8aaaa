/*
 * Opens, closes, reopens and destroys the sample windows through WndMgr and checks what a player
 * sees, which object comes back and which hooks run. Many checks rest on two records: Events, with
 * +name for an opening and -name for a closing, and the hook calls of a UINote, which TakeCalls
 * hands over and empties. Show may return a window that is still loading, so tests pump frames, or
 * hold the load back, before they look at it. One class can be open under several names, and the
 * cache and load type go by name.
 */
#include "SampleWindows.h"
#include "engine/assets/LoadHold.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/graphics/Image.h"
#include "support/base/ExpectedErrors.h"
#include "ui/input/InputMgr.h"

namespace test::windows {
namespace {

using WndMgrTest = SampleWindowsTest;

// A point on the mask beside the panels of the sample windows; pictures are read at the same 20,
// 20.
constexpr Vector2 kCorner{20, 20};

TEST_F(WndMgrTest, TheLaterPopUpLiesOnTopOverABlurAndATapOnItsMaskClosesOnlyIt)
{
    int worldTaps = 0;
    InputMgr::I().RegisterSingleTouchByState("World", TouchPhase::Ended, [&](const Touch&) { ++worldTaps; });
    const Color32 sea = Pictures.Take()->GetPixel(20, 20);
    const Ptr<UINote> first = Open<UINote>(Saying("The first\nnote\nis\nlonger\nthan\nthe second."), "First");
    const Color32 dimmed = Pictures.Take()->GetPixel(20, 20);
    const Ptr<UINote> second = Open<UINote>(Saying("The tide turns at noon."), "Second");

    // Two masks lie over the sea now, so its blue has fallen twice, and the upper one keeps the
    // first window's button out of reach, which makes the tap throw.
    EXPECT_EQ(second->canvas->SortingOrder(), first->canvas->SortingOrder() + 5);
    EXPECT_LT(dimmed.b, sea.b);
    EXPECT_LT(Screenshot("windows-two-popups")->GetPixel(20, 20).b, dimmed.b);
    EXPECT_THROW(Player.Tap("First", "CloseBtn"), std::runtime_error);

    // A swipe that starts on the mask and a tap on the window's own text close nothing. A tap on
    // the mask closes the top window alone, and the world gets no tap until both are gone.
    Player.Thumb.Swipe(kCorner, {20, 300});
    Player.Tap("Second", "Message");
    EXPECT_TRUE(second->IsLogicShown());
    Player.Thumb.Tap(kCorner);
    EXPECT_FALSE(second->IsLogicShown());
    EXPECT_TRUE(first->IsLogicShown());
    Player.Thumb.Tap(kCorner);
    EXPECT_EQ(Events, (Lines{"+First", "+Second", "-Second", "-First"}));
    EXPECT_EQ(worldTaps, 0);

    Player.Thumb.Tap(kCorner);
    EXPECT_EQ(worldTaps, 1);
}

TEST_F(WndMgrTest, ACachedWindowReopensWithNewDataAndNoLoad)
{
    const Ptr<UINote> note = Open<UINote>(Saying("ebb"));
    const Ref<Node> root = note->gameObject;
    EXPECT_EQ(note->TakeCalls(), (Lines{"data", "load", "refresh", "register", "render", "shown"}));
    Player.Tap("UINote", "OkBtn");
    // The window hears events from its register call until it is closed: the first event gives
    // "tide", the second leaves no trace.
    EventMgr::I().FireEvent(nullptr, TEventTide{});
    Player.Tap("UINote", "CloseBtn");
    EventMgr::I().FireEvent(nullptr, TEventTide{});
    EXPECT_EQ(note->TakeCalls(), (Lines{"ok", "tide", "hidden", "unrender"}));
    EXPECT_FALSE(WndMgr::Get<UINote>());

    EXPECT_EQ(WndMgr::Show<UINote>(Saying("flood")), note);
    EXPECT_EQ(note->TakeCalls(), (Lines{"data", "refresh", "register", "render", "shown"}));
    EXPECT_EQ(note->gameObject, root);
    EXPECT_EQ(Player.Text("UINote", "Message"), "flood");
    EXPECT_EQ(WndMgr::GetUILoadType("UINote"), WndMgr::UILoadType::Cached);

    // Showing a window that is already open just hands it new data and refreshes it. The plain
    // window opened in between proves that the call also makes the note the last active one again.
    WndMgr::Show<UIPlain>();
    WndMgr::Show<UINote>(Saying("slack"));
    EXPECT_EQ(note->TakeCalls(), (Lines{"data", "refresh"}));
    EXPECT_EQ(WndMgr::GetLastActiveUI(), note);
    EXPECT_EQ(WndMgr::GetUILoadType("UINote"), WndMgr::UILoadType::Fixed);
}

TEST_F(WndMgrTest, TheTemplatesSettingsReplaceThoseOfTheClass)
{
    const Ptr<UIOnce> once = Open<UIOnce>();
    const Ptr<UIBar> bar = Open<UIBar>();
    EXPECT_EQ(bar->canvas->SortingOrder(), static_cast<int>(ESortingOrder::HUD));
    EXPECT_EQ(bar->GetScreenArea(), ScreenArea::Top | ScreenArea::Bottom);
    EXPECT_FLOAT_EQ(once->gameObject->GetChild(1)->GetComponent<Image>()->GetColor().a, 0.2f);

    EXPECT_TRUE(WndMgr::Hide<UIBar>());
    EXPECT_EQ(WndMgr::Get<UIBar>(), bar);
    // For this window a tap on the mask does nothing, while a swipe closes it, and closing
    // destroys it. The one root left is the bar's, which was hidden but not given up.
    Player.Thumb.Tap(kCorner);
    EXPECT_TRUE(once->IsLogicShown());
    Player.Thumb.Swipe(kCorner, {20, 300});
    EXPECT_TRUE(once->IsDestroyed());
    EXPECT_EQ(WindowRoots(), 1);
}

TEST_F(WndMgrTest, ADragFromAButtonScrollsItsListAndClicksNothing)
{
    struct UILong : BareWindow
    {
        UILong() : BareWindow("Long") {}
    };
    int clicks = 0;
    const Ref<Node> button = Open<UILong>({}, "Long")->AddListener(EventTriggerType::Click, "Btn3", [&] { ++clicks; });
    Player.Tap(button);
    const Vector2 before = ScreenCentreOf(button);
    Player.Thumb.Swipe(before, before + Vector2(0, 200));
    EXPECT_GT(ScreenCentreOf(button).y, before.y + 100);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WndMgrTest, TheCacheKeepsTenNamesAndDropsIdleWindows)
{
    std::vector<Ptr<UIWnd>> windows;
    // Eleven names meet a cache for ten, so closing "10" pushes out "0", the one closed longest
    // ago. Left idle for 200 seconds, even the newest goes.
    for (int i = 0; i < 11; ++i) {
        windows.emplace_back(WndMgr::Show<UIPlain>(std::to_string(i)));
        EXPECT_TRUE(WndMgr::Hide(windows.back()));
    }
    EXPECT_TRUE(windows[0]->IsDestroyed());
    EXPECT_FALSE(windows[1]->IsDestroyed());
    RunFor(200, 1);
    EXPECT_TRUE(windows[10]->IsDestroyed());
    EXPECT_EQ(WindowRoots(), 0);
}

TEST_F(WndMgrTest, ReleasingTheCacheDestroysTheClosedWindowsAndLeavesTheOpenOnes)
{
    const Ptr<UIPlain> closed = WndMgr::Show<UIPlain>("Closed");
    EXPECT_TRUE(WndMgr::Hide(closed));
    const Ptr<UIPlain> open = WndMgr::Show<UIPlain>("Open");
    WndMgr::ReleaseCachedWindows();
    RunFor(0.1);
    EXPECT_TRUE(closed->IsDestroyed());
    EXPECT_FALSE(WndMgr::IsCached("Closed"));
    EXPECT_FALSE(open->IsDestroyed());
    EXPECT_EQ(WndMgr::Get("Open"), open);
    EXPECT_EQ(WindowRoots(), 1);
    // The next opening of the name loads it afresh.
    const Ptr<UIPlain> again = WndMgr::Show<UIPlain>("Closed");
    EXPECT_NE(again, closed);
    EXPECT_TRUE(again->gameObject->ActiveSelf());
}

TEST_F(WndMgrTest, AutomaticOrdersStayBelowTheFlyingIcons)
{
    const Ptr<UIPlain> bottom = WndMgr::Show<UIPlain>("Bottom");
    // Rounds 0 to 249 close the window again, so that it is reopened; the later ones show it while
    // it is open. If orders just grew by 5, 500 rounds would add 2,500.
    for (int i = 0; i < 500; ++i) {
        const Ptr<UIPlain> top = WndMgr::Show<UIPlain>("Top");
        ASSERT_GT(top->canvas->SortingOrder(), bottom->canvas->SortingOrder());
        ASSERT_LT(top->canvas->SortingOrder(), static_cast<int>(ESortingOrder::FlyIcon));
        if (i < 250) {
            WndMgr::Hide("Top");
        }
    }
}

// A window open as the run of the engine ends, or kept for reuse, goes with the run's scenes: the next run in the
// process would find one whose nodes are gone.
TEST_F(WndMgrTest, TheWindowsOpenOrKeptEndWithTheRunOfTheEngine)
{
    WndMgr::Show<UIPlain>("Open");
    Open<UINote>(Saying("ebb"));
    Player.Tap("UINote", "CloseBtn");
    ASSERT_TRUE(WndMgr::Get("Open"));
    ASSERT_TRUE(WndMgr::IsCached("UINote"));

    engine::FrameLoop::Shutdown();
    EXPECT_FALSE(WndMgr::Get("Open"));
    EXPECT_FALSE(WndMgr::IsCached("UINote"));
    EXPECT_THAT(WndMgr::CurUIList(), testing::IsEmpty());
}

TEST_F(WndMgrTest, TheOrderCounterGoesOnAcrossARestartOfTheManager)
{
    const int before = WndMgr::Show<UIPlain>("Before")->canvas->SortingOrder();
    // Asking for the next order does not use it up: the answer is the same after the restart, and
    // the next window still gets before + 5.
    EXPECT_EQ(WndMgr::GetCurrentOrderAddOne(), before + 1);
    WndMgr::DeInit();
    WndMgr::Init();
    EXPECT_EQ(WndMgr::GetCurrentOrderAddOne(), before + 1);
    EXPECT_EQ(WndMgr::Show<UIPlain>("After")->canvas->SortingOrder(), before + 5);
}

TEST_F(WndMgrTest, ARestartOfTheManagerKeepsEachNamesOpenTimeAndLoadType)
{
    // The second opening comes from the cache, which sets the load type to Cached. The restart
    // drops the window itself but not these two entries under its name.
    WndMgr::Show<UIPlain>("Kept");
    WndMgr::Hide("Kept");
    WndMgr::Show<UIPlain>("Kept");
    const std::int64_t opened = WndMgr::GetUIOpenTime("Kept");
    ASSERT_NE(opened, 0);
    ASSERT_EQ(WndMgr::GetUILoadType("Kept"), WndMgr::UILoadType::Cached);

    WndMgr::DeInit();
    WndMgr::Init();
    EXPECT_FALSE(WndMgr::Get("Kept"));
    EXPECT_EQ(WndMgr::GetUIOpenTime("Kept"), opened);
    EXPECT_EQ(WndMgr::GetUILoadType("Kept"), WndMgr::UILoadType::Cached);
}

// A slow machine's load: the window is asked to close long before its template has come, which is no fault, so it
// logs no error (an error here fails the test) and closes once it has been shown.
TEST_F(WndMgrTest, AWindowThatIsLoadingKeepsItsDataAndClosesOnceShown)
{
    bool held = true;
    engine::LoadHold::Hook = [&held](std::string_view path) { return held && path.ends_with("/Note.prefab"); };
    const Ptr<UINote> note = WndMgr::Show<UINote>(Saying("first"));
    StepFrames(10);
    ASSERT_TRUE(note->IsLoading());
    // The second call gets the window that is loading, and its data is dropped: the message ends
    // as "first". Hide returns false because nothing is closed yet, but the wish is kept and
    // carried out after the showing, hence both events.
    EXPECT_EQ(WndMgr::Show<UINote>(Saying("second")), note);
    EXPECT_FALSE(WndMgr::Hide<UINote>());
    StepFrames(10);
    EXPECT_TRUE(note->IsLoading());
    EXPECT_TRUE(Events.empty());

    held = false;
    PumpUntil([&] { return !note->IsLoading(); });
    EXPECT_EQ(note->V->Message->GetText(), "first");
    EXPECT_EQ(Events, (Lines{"+UINote", "-UINote"}));
    EXPECT_FALSE(WndMgr::Get<UINote>());
    EXPECT_TRUE(WndMgr::IsCached("UINote"));
}

// A slow machine's load again, asked to close and then to open before it has come: the last ask wins, and the window
// stays open once shown.
TEST_F(WndMgrTest, AWindowThatIsLoadingStaysOpenWhenItIsOpenedAgainAfterAClose)
{
    bool held = true;
    engine::LoadHold::Hook = [&held](std::string_view path) { return held && path.ends_with("/Note.prefab"); };
    const Ptr<UINote> note = WndMgr::Show<UINote>(Saying("first"));
    StepFrames(5);
    EXPECT_FALSE(WndMgr::Hide<UINote>());
    EXPECT_EQ(WndMgr::Show<UINote>(Saying("second")), note);
    StepFrames(5);

    held = false;
    PumpUntil([&] { return !note->IsLoading(); });
    // A close that was still pending would come in these frames; without them the test could end
    // too early to see it.
    StepFrames(5);
    EXPECT_TRUE(note->IsLogicShown());
    EXPECT_EQ(Events, Lines{"+UINote"});
    EXPECT_EQ(WndMgr::Get<UINote>(), note);
}

TEST_F(WndMgrTest, TheOpeningWaitsForTheWindowsData)
{
    struct UIWaiting : UIPlain
    {
        // Keeping the callback uncalled stops the opening at this point. Calling it later finishes
        // the opening within that call, with no frame in between.
        void OnPrepareData(const Action<>& onComplete) override { Continue = onComplete; }

        Action<> Continue;
    };
    const Ptr<UIWaiting> window = WndMgr::Show<UIWaiting>("Waiting");
    StepFrames(3);
    EXPECT_TRUE(window->IsLoading());
    EXPECT_TRUE(Events.empty());
    window->Continue();
    EXPECT_EQ(Events, Lines{"+Waiting"});
}

TEST_F(WndMgrTest, ANameWhoseLoadFailedLoadsAfreshAtTheNextOpening)
{
    struct UILost : BareWindow
    {
        UILost() : BareWindow("Lost") {}
    };
    ExpectError("UI Dock fullResPath does not exist! Assets/Q7/Res/UI/Lost.prefab");
    // The failed window is met in both states, still open and already closed, before another class
    // opens under its name. In either case it must be destroyed and not handed out again.
    for (const bool isPooled : {false, true}) {
        const Ptr<UILost> lost = WndMgr::Show<UILost>("Dock");
        if (isPooled) {
            WndMgr::Hide("Dock");
        }
        Events.clear();
        EXPECT_TRUE(WndMgr::Show<UIOnce>("Dock")->IsLogicShown());
        EXPECT_TRUE(lost->IsDestroyed());
        EXPECT_EQ(Events, Lines{"+Dock"});
        WndMgr::Hide("Dock");
    }
}

TEST_F(WndMgrTest, AHookThatThrowsEndsTheOpeningWithoutAnEvent)
{
    // A failed load says first which window, then what failed.
    ExpectError("OnLoadMenu error !: load");
    for (const char* hook : {"load", "refresh", "shown"}) {
        ExpectError(Concat("failed in ", hook));
        const Ptr<UINote> note = WndMgr::Show<UINote>(hook);
        // Show returns before the load has ended, so there is time to choose the hook that throws.
        // Its name serves as the window's name too, which gives a round a window of its own.
        note->FailIn = hook;
        PumpUntil([&] { return !note->IsLoading(); });
        EXPECT_TRUE(note->IsLoaded());
        EXPECT_TRUE(Events.empty());

        EXPECT_TRUE(WndMgr::Hide(hook));
        EXPECT_FALSE(note->gameObject->ActiveSelf());
        Events.clear();
    }
}

TEST_F(WndMgrTest, ALoadThatEndsAfterDestructionLeavesNothingBehind)
{
    const Ptr<UINote> note = WndMgr::Show<UINote>();
    WndMgr::DeInit();
    // Opening another window gives the abandoned load time to end. It must not reach the destroyed
    // note, whose calls lack "load", nor leave a second canvas in the scene.
    Open<UINote>(nullptr, "Later");

    EXPECT_EQ(note->TakeCalls(), (Lines{"data", "destroyed"}));
    EXPECT_EQ(Events, Lines{"+Later"});
    EXPECT_EQ(SceneManager::FindComponents<Canvas>(true).size(), 1u);
}

TEST_F(WndMgrTest, FocusHidesTheWindowsBelowWithoutClosingThem)
{
    Open<UIBar>();
    const Ptr<UINote> note = Open<UINote>();
    note->TakeCalls();
    const Color32 dimmed = Pictures.Take()->GetPixel(20, 20);

    WndMgr::FocusOneAndHideOthers(WndMgr::Show<UIPlain>());
    // Focus takes away the drawing and the touches but not the logical state: the note still
    // counts as shown, while the corner hits nothing and the dimming is gone. So reverting gives
    // "render" without "shown".
    EXPECT_TRUE(note->IsLogicShown());
    EXPECT_FALSE(Player.HitAt(kCorner));
    EXPECT_GT(Pictures.Take()->GetPixel(20, 20).b, dimmed.b);

    WndMgr::RevertHideOtherUI();
    EXPECT_TRUE(Player.HitAt(kCorner));
    EXPECT_EQ(note->TakeCalls(), (Lines{"unrender", "render"}));
}

TEST_F(WndMgrTest, ExclusiveDisplayClosesEachWindowOnceAndBringsItBack)
{
    const Ptr<UIPlain> plain = WndMgr::Show<UIPlain>("Other");
    WndMgr::Show<UIPlain>("UIFloatTips");
    WndMgr::Show<UIOnce>();
    WndMgr::Show<UIBar>();
    Events.clear();

    WndMgr::SetUIOnlyShowWnd({"UIBar"});
    // The repeated call finds nothing more to close, and one revert undoes both. UIFloatTips is
    // spared without being in the list. The windows come back in the order in which they were
    // closed, even UIOnce.
    WndMgr::SetUIOnlyShowWnd({"UIBar"});
    EXPECT_FALSE(plain->IsDestroyed());
    WndMgr::RevertUIOnlyShowWnd();
    EXPECT_EQ(Events, (Lines{"-UIOnce", "-Other", "+UIOnce", "+Other"}));
    EXPECT_EQ(WndMgr::Get("Other"), plain);
}

TEST_F(WndMgrTest, ForceReleaseHidesTheWindowWithoutAnEvent)
{
    const Ptr<UIPlain> plain = WndMgr::Show<UIPlain>();
    WndMgr::ForceRelease("UIPlain");
    EXPECT_FALSE(plain->gameObject->ActiveSelf());
    EXPECT_TRUE(WndMgr::IsCached("UIPlain"));
    EXPECT_EQ(Events, Lines{"+UIPlain"});
}

TEST_F(WndMgrTest, RegisteredWindowsPreloadAndOpenByName)
{
    WndRegistry::Register<UIBar>();
    // Preloading by name needs the registration above. The window is built and found by Get, but
    // stays inactive and fires no event until Show hands out the same object.
    Await(WndMgr::CacheUI("UIBar"));
    const Ptr<UIBar> bar = WndMgr::Get<UIBar>();
    EXPECT_FALSE(bar->gameObject->ActiveSelf());
    EXPECT_TRUE(Events.empty());
    EXPECT_EQ(WndMgr::Show("UIBar"), bar);
    EXPECT_TRUE(bar->IsRenderShown());

    ExpectError("[WndMgr] Show Failed to found wnd type: UI.UINowhere");
    EXPECT_FALSE(WndMgr::Show("UINowhere"));
}

TEST_F(WndMgrTest, UpdatesAndWaitsFollowTheShownState)
{
    const Ptr<UINote> note = WndMgr::Show<UINote>();
    note->UpdateEnable = true;
    int hides = 0;
    note->UIHidden = [&] { ++hides; };
    // Taken before the window is shown, this task waits for a hiding still to come and does not
    // complete at once.
    const Task<> hidden = note->Hidden();
    Await(note->Shown());
    StepFrames(2);
    note->TakeCalls();
    Step();
    EXPECT_EQ(note->TakeCalls(), Lines{"update"});
    EXPECT_FALSE(hidden.IsCompleted());

    WndMgr::Pop();
    StepFrames(2);
    EXPECT_EQ(note->TakeCalls(), (Lines{"hidden", "unrender"}));
    EXPECT_TRUE(hidden.IsCompleted());

    WndMgr::Show<UINote>();
    note->TakeCalls();
    WndMgr::DeInit();
    EXPECT_EQ(note->TakeCalls(), (Lines{"hidden", "unrender", "destroyed"}));
    // The window was hidden twice, by Pop and by DeInit, but the callback ran once: it is dropped
    // after its first call.
    EXPECT_EQ(hides, 1);
}

} // namespace
} // namespace test::windows
