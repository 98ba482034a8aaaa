/*
 * Checks the mask that blocks input for the whole screen. It can be held by several flags at once,
 * each with its own time limit, and it can be asked for by events, which are ignored while the
 * loading screen is up. The last test looks the mask's node up by a name made of window and node.
 */
#include "SampleWindows.h"
#include "core/events/ScreenMaskEvents.h"
#include "engine/tasks/CompletionSource.h"
#include "ui/mask/ScreenMaskFlagMgr.h"
#include "ui/mask/UIGlobalScreenMask.h"
#include "ui/root/UINodeManager.h"
#include "ui/startup/LoginUIProxy.h"

namespace test::windows {
namespace {

using ScreenMaskTest = SampleWindowsTest;

TEST_F(ScreenMaskTest, TheMaskBlocksEveryWindowUntilTheLastReasonEnds)
{
    const Ptr<UINote> note = Open<UINote>();
    int timeOuts = 0;
    ScreenMaskFlagMgr::SetState(ScreenMaskFlag::Default, true);
    ScreenMaskFlagMgr::SetState(ScreenMaskFlag::CameraMoving, true, 2, [&] { timeOuts += 10; });
    // Setting the flag again replaces both its time limit and its callback. After 4 seconds the
    // mask still stands, though the first limit was 2; after 5.1 it is gone and the count is 1, so
    // the callback that adds 10 never ran.
    ScreenMaskFlagMgr::SetState(ScreenMaskFlag::CameraMoving, true, 5, [&] { ++timeOuts; });
    ScreenMaskFlagMgr::SetState(ScreenMaskFlag::Default, false);
    // Hiding the other windows must not take the mask away with them.
    WndMgr::FocusOneAndHideOthers(WndMgr::Show<UINote>());

    RunFor(4);
    // The tap throws because the mask covers the button.
    EXPECT_THROW(Player.Tap("UINote", "CloseBtn"), std::runtime_error);
    RunFor(1.1);
    EXPECT_EQ(timeOuts, 1);
    Player.Tap("UINote", "CloseBtn");
    EXPECT_FALSE(note->IsLogicShown());
}

TEST_F(ScreenMaskTest, RequestsAreIgnoredWhileTheLoadingScreenIsUp)
{
    CompletionSource<> fade;
    // Asked while the test lasts, as the list of handlers outlives it.
    const Ptr<Object> loadingScene = New<Object>();
    LoginUIProxy::OnShowLoadingScene.emplace_back(loadingScene, [&](bool, bool) { return fade.GetTask(); });
    const Task<> shown = LoginUIProxy::ShowLoadingScene(true, true);
    EventMgr::I().FireEvent(nullptr, TEventWndShowGlobalMask{});
    EXPECT_FALSE(UIGlobalScreenMask::CheckGlobalMaskShow());
    EXPECT_FALSE(shown.IsCompleted());
    // The loading screen counts as shown only once its handler's task has ended. The task stays
    // completed, so the later call that hides the screen does not wait on it.
    fade.TrySetResult();
    EXPECT_TRUE(shown.IsCompleted());

    Await(LoginUIProxy::ShowLoadingScene(false));
    EventMgr::I().FireEvent(nullptr, TEventWndShowGlobalMask{});
    EXPECT_TRUE(UIGlobalScreenMask::CheckGlobalMaskShow());
    EventMgr::I().FireEvent(nullptr, TEventWndHideGlobalMask{});
    EXPECT_FALSE(UIGlobalScreenMask::CheckGlobalMaskShow());
}

TEST_F(ScreenMaskTest, ItsNodeIsFoundByNameWhileItIsOpen)
{
    UINodeManager::Init();
    EXPECT_FALSE(UINodeManager::Get("UIGlobalScreenMask.Mask"));
    const Ptr<UIGlobalScreenMask> mask = WndMgr::Show<UIGlobalScreenMask>();
    // The typed lookup takes the window from the type and needs only the node's name. In the plain
    // form the key is window, dot, node; a third part or an unknown node finds nothing.
    EXPECT_EQ(UINodeManager::Get<UIGlobalScreenMask>("Mask"), mask->GetChild("windowRoot"));
    EXPECT_FALSE(UINodeManager::Get("UIGlobalScreenMask.Mask.More"));
    EXPECT_FALSE(UINodeManager::Get("UIGlobalScreenMask.Other"));

    WndMgr::Pop();
    // With true the node is found even after its window was popped. It is lost only once DeInit
    // has torn the windows down and a step has passed.
    EXPECT_TRUE(UINodeManager::Get("UIGlobalScreenMask.Mask", true));
    WndMgr::DeInit();
    Step();
    EXPECT_FALSE(UINodeManager::Get("UIGlobalScreenMask.Mask", true));
}

} // namespace
} // namespace test::windows
