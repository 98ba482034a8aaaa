#pragma once

#include "support/assets/AssetsTest.h"
#include "support/engine/PixelTest.h"
#include "support/ui/WindowDriver.h"
#include "ui/window/WndMgr.h"

namespace test {

/// A test with the UI's root, camera, event system, input and window manager running over baked content, on a screen
/// of the design size. It begins with `StartUi` or `StartUiOverWholeContent`, after registering any types of its own.
///
///     StartUi("", {"dock"});
///     Open<UIDock>(data);
///     Player.Tap("UIDock", "SailBtn");
///     Screenshot("dock");
class WindowTest : public AssetsTest
{
public:
    WindowTest();

    /// Bakes `yaml`, whose assets go into the UI folder, with the shared pieces and the named folders of content/.
    void StartUi(std::string_view yaml = {}, std::vector<std::string> realFolders = {},
                 const PackagedContent::Extension& extend = {});
    /// The suite must be named in `q7_tests_need_content`.
    void StartUiOverWholeContent();

    /// Opens a window, and runs frames until it is ready for touches.
    template <class T>
    base::Ptr<T> Open(const base::Ptr<QEL::UI::UIData>& data = {}, const std::string& name = {})
    {
        base::Ptr<T> window = QEL::UI::WndMgr::Show<T>(name, data);
        PumpUntil([&] { return !window->IsLoading(); });
        Player.WaitFor(window->Name);
        return window;
    }

    /// Draws the screen, and saves it as screenshots/<name>.png in the build folder.
    base::Ptr<engine::Texture2D> Screenshot(const std::string& name) { return Pictures.Save(name); }

    WindowDriver Player{[this] { Step(); }};
    Snapshots Pictures;
    /// A main camera that shows the colour of the sea, for windows to stand on.
    base::Ref<engine::Camera> WorldCamera;

protected:
    /// An override must call this one last.
    void TearDown() override;

private:
    void StartFramework();
};

} // namespace test
