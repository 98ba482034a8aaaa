/*
 * Brings the UI up over baked content, so that windows open as in the game. Both ways to start
 * supply the content first and then run StartFramework, which loads the stage from it. TearDown
 * ends the window manager before the base class clears up.
 */
#include "support/ui/WindowTest.h"

#include "core/module/ModuleMgr.h"
#include "core/resource/ResourceMgr.h"
#include "engine/scene/Layers.h"
#include "support/base/KeptState.h"
#include "ui/RegisterTypes.h"
#include "ui/input/InputMgr.h"
#include "ui/root/SpriteAtlasLoader.h"
#include "ui/root/UICamera.h"
#include "ui/root/UIRootMgr.h"
#include "ui/window/UIWnd.h"

namespace test {

using namespace QEL;
using namespace QEL::UI;

namespace {

// The framework's blur is set as it starts, and a test may take it away: the next test finds the process's own.
[[maybe_unused]] const bool kBlurKept =
    KeepForEachTest([] { return [before = UIWnd::OnGetBlurAssetPath] { UIWnd::OnGetBlurAssetPath = before; }; });

} // namespace

WindowTest::WindowTest()
{
    UI::RegisterTypes();
}

void WindowTest::StartUi(std::string_view yaml, std::vector<std::string> realFolders,
                         const PackagedContent::Extension& extend)
{
    for (const char* shared : {"look", "ui"}) {
        // Shared folders that the caller has named are not added again: {"dock"} becomes dock,
        // look, ui, and {"ui"} becomes ui, look.
        if (std::ranges::find(realFolders, shared) == realFolders.end()) {
            realFolders.emplace_back(shared);
        }
    }
    // The folder line stands ahead of the caller's text, and is all there is when that text is
    // empty.
    Bake(Concat("folder: Assets/Q7/Res/UI\n", yaml), realFolders, extend);
    StartFramework();
}

void WindowTest::StartUiOverWholeContent()
{
    UseWholeContent();
    StartFramework();
}

void WindowTest::StartFramework()
{
    SpriteAtlasLoader::Init();
    ModuleMgr::I().Register(UIRootMgr::I());
    ModuleMgr::I().Register(InputMgr::I());
    WndMgr::Init();
    // This hook belongs to the process; `kBlurKept` puts the earlier one back after the test.
    UIWnd::OnGetBlurAssetPath = [] { return UIWnd::GetUIPrefabPath("Common/Control/PrefabControl/C_BlurImg"); };
    ResourceMgr::LoadGameObject(UIWnd::GetUIPrefabPath("Common/UIStage"));

    const Ref<Node> world = Node::Create("WorldCamera");
    world->Tag = "MainCamera";
    WorldCamera = world->AddComponent<Camera>();
    WorldCamera->BackgroundColor = {0.16f, 0.5f, 0.64f, 1};
    // The complement leaves out just these two layers: were they 5 and 8, the mask would be 288
    // and the camera would draw the other 30.
    WorldCamera->CullingMask = ~static_cast<int>(Layers::Mask({"UI", "ui_hidden"}));
}

void WindowTest::TearDown()
{
    WndMgr::DeInit();
    AssetsTest::TearDown();
}

} // namespace test
