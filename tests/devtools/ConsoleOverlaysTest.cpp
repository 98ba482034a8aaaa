/*
 * Drives the overlays of the debug console on a screen of fixed size: the frame rate meter with
 * its menu, the grid helpers, the scroll text and the device label. A host component passes each
 * frame and GUI pass to one overlay, and taps go in through the test's finger. Commands run by the
 * overlays are recorded by name, so a test can check both what is shown and what was run.
 * Registry, GUI state and the remote link's settings are shared by the process.
 */
#include "devtools/console/ConsoleOverlays.h"

#include "devtools/console/ConsoleRegistry.h"
#include "devtools/console/DebugConsoleRemote.h"
#include "devtools/console/GUIHelper.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/host/Screen.h"
#include "engine/loop/Time.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Component.h"
#include "support/engine/PixelTest.h"
#include "support/engine/UiTest.h"

#include <gmock/gmock.h>

namespace DebugConosle {
namespace {

using base::Rect;
using base::Vector2;
using engine::ImmediateGui;
using testing::ElementsAre;

/// Relays the frames and the GUI passes to one overlay, as the console does.
class OverlayHost final : public engine::Component
{
public:
    // Both relays use it unchecked, so it has to be set before the first frame; Host does so as it
    // adds the component.
    base::Ptr<ConsoleComponent> Overlay;

protected:
    void Update() override { Overlay->OnUpdate(); }
    void OnGUI() override { Overlay->OnGUIDrawing(); }
};

/// A screen of 800 by 1200 pixels with a finger, and the console's commands that the overlays run.
class ConsoleOverlays : public test::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        engine::Screen::SetSize(800, 1200);
        ImmediateGui::Reset();
        ConsoleRegistry::I().Clear();
        for (const char* name : {"openDebugMask", "closeDebugMask", "weather"}) {
            // The command keeps a pointer to this fixture, so the registry is cleared in TearDown,
            // before the fixture goes. The captured name is a literal and outlives both.
            ConsoleRegistry::I().Register(name, "", {}, [this, name](const std::vector<ConsoleValue>&) {
                Ran.emplace_back(name);
                return std::string();
            });
        }
    }

    void TearDown() override
    {
        ImmediateGui::Reset();
        ConsoleRegistry::I().Clear();
        UiTest::TearDown();
    }

    template <class T>
    base::Ptr<T> Host()
    {
        const auto overlay = base::New<T>();
        engine::Node::Create("Overlay")->AddComponent<OverlayHost>()->Overlay = overlay;
        return overlay;
    }

    /// A tap at a point of the GUI, whose y counts from the top.
    void TapGui(Vector2 point)
    {
        // The finger counts y from the bottom, so a GUI point at y 120 becomes 1200 - 120 = 1080.
        Thumb.Tap({point.x, static_cast<float>(engine::Screen::Height()) - point.y});
        Step();
    }

    std::vector<std::string> Ran;
    test::Snapshots Pictures;
};

TEST_F(ConsoleOverlays, TheMeterShowsTheRoundedRateInItsColourAndKeepsItWhileTimeStands)
{
    struct Case
    {
        int fps;
        base::Color color;
    };
    const auto meter = base::New<FpsDetector>();
    const base::Color green(0, 1, 0, 1);
    const base::Color yellow(1, 0.92156863f, 0.015686275f, 1);
    const base::Color red(1, 0, 0, 1);
    // The four values are the edges of the ranges: green from 45, yellow from 26 to 44, red at 25.
    for (const Case& one : {Case{45, green}, Case{44, yellow}, Case{26, yellow}, Case{25, red}}) {
        EXPECT_EQ(meter->GetFpsStyle(one.fps).TextColor, one.color) << one.fps;
    }

    const auto shown = Host<FpsDetector>();
    EXPECT_EQ(shown->ShownFps(), 0);
    // Twenty frames of 1/32 second make 0.625 seconds, enough for a first value. Fractions that
    // are powers of two add up without rounding, so the rate is exactly 32.
    for (int frame = 0; frame < 20; ++frame) {
        Step(1.0f / 32);
    }
    EXPECT_EQ(shown->ShownFps(), 32);
    // Standing time moves no update and leaves no trace in the sum: the next value shown averages the frames before
    // it with those after it.
    engine::Time::SetTimeScale(0);
    for (int frame = 0; frame < 40; ++frame) {
        Step(1.0f / 16);
    }
    EXPECT_EQ(shown->ShownFps(), 32);
    engine::Time::SetTimeScale(1);
    // Stops at the first new value, the one that mixes old and new frames and so lies strictly
    // between 16 and 32. The frames after it are all of 1/16 second, so a later value is exactly
    // 16.
    for (int frame = 0; frame < 20 && shown->ShownFps() == 32; ++frame) {
        Step(1.0f / 16);
    }
    EXPECT_GT(shown->ShownFps(), 16);
    EXPECT_LT(shown->ShownFps(), 32);
    for (int frame = 0; frame < 20; ++frame) {
        Step(1.0f / 16);
    }
    EXPECT_EQ(shown->ShownFps(), 16);
}

TEST_F(ConsoleOverlays, PresetPathsGrowOneTreeInWhichAnEntryCanBecomeAGroup)
{
    ConsoleMainMenu menu;
    // The spaces around a path are cut off, as the names "World" and "Rain" below show.
    menu.AddPresetCommandStr("weather", " World/Weather/Rain ");
    menu.AddPresetCommandStr("sun", "World/Weather/Sun");
    menu.AddPresetCommandStr("quit", "Quit");
    // A repeated path is added as a second entry, not merged: the root ends up with "World" and
    // two "Quit".
    menu.AddPresetCommandStr("quit", "Quit");
    menu.AddPresetCommandStr("deep", "Quit/Now");
    ASSERT_EQ(menu.Root->Child.size(), 3U);
    const base::Ptr<CommandNode>& world = menu.Root->Child[0];
    EXPECT_EQ(world->Desc, "World");
    EXPECT_TRUE(world->FuncName.empty());
    ASSERT_EQ(world->Child.size(), 1U);
    const base::Ptr<CommandNode>& weather = world->Child[0];
    ASSERT_EQ(weather->Child.size(), 2U);
    EXPECT_EQ(weather->Child[0]->Desc, "Rain");
    EXPECT_EQ(weather->Child[0]->FuncName, "weather");
    // The depth counts from the root: World is 1, Weather 2, Sun 3.
    EXPECT_EQ(weather->Child[1]->Deep, 3);
    EXPECT_EQ(weather->Child[1]->Parent.Get(), weather.Get());
    // The first "Quit" took the "Now" beneath it and runs nothing more; the second stays a command.
    EXPECT_FALSE(menu.Root->Child[1]->isFun());
    EXPECT_EQ(menu.Root->Child[1]->Child[0]->Desc, "Now");
    EXPECT_TRUE(menu.Root->Child[2]->isFun());
}

TEST_F(ConsoleOverlays, TheMeterOpensTheMenuWhoseColumnsOpenGroupsAndRunCommands)
{
    const auto meter = Host<FpsDetector>();
    meter->MainMenu->AddPresetCommandStr("weather", "世界/天气/下雨");
    meter->MainMenu->AddPresetCommandStr("sun", "世界/天气/晴天");
    meter->MainMenu->AddPresetCommandStr("closeDebugMask", "关闭");
    // The meter has to be drawn once before its button can be tapped. The same holds for each
    // column that a tap opens.
    Step();
    // On this screen the button is 160 by 84 pixels at (224, 12), so the tap goes to (304, 54).
    const Rect button = GUIHelper::RatioRect(0.28f, 0.01f, 0.2f, 0.07f);
    TapGui(button.Center());
    EXPECT_TRUE(meter->ShowMenu);
    EXPECT_THAT(Ran, ElementsAre("openDebugMask"));
    Step();

    // The root's column stands at the left edge, 100 pixels down; its first button is the group.
    TapGui({150, 120});
    EXPECT_EQ(meter->MainMenu->ShowCommandNode->Desc, "世界");
    Step();
    // Each level opens its column 300 pixels further right, so the taps go to x 150, 450 and 750.
    TapGui({450, 120});
    EXPECT_EQ(meter->MainMenu->ShowCommandNode->Desc, "天气");
    Step();
    Pictures.Save("console-preset-menu");
    // The last entry is a command: the tap selects it and also runs it.
    TapGui({750, 120});
    EXPECT_EQ(meter->MainMenu->ShowCommandNode->Desc, "下雨");
    EXPECT_THAT(Ran, ElementsAre("openDebugMask", "weather"));

    Step();
    // A second tap on the meter closes the menu. The mask command runs with each change, opened at
    // the first tap and closed at this one.
    TapGui(button.Center());
    EXPECT_FALSE(meter->ShowMenu);
    EXPECT_THAT(Ran, ElementsAre("openDebugMask", "weather", "closeDebugMask"));
}

TEST_F(ConsoleOverlays, GridCellsAndScreenFractionsArePixelsOfTheScreen)
{
    // Fractions of x and width refer to the 800 pixels across, those of y and height to the 1200
    // down: 0.25 x 1200 = 300.
    EXPECT_EQ(GUIHelper::RatioRect(0.5f, 0.25f, 0.1f, 0.2f), Rect(400, 300, 80, 240));
    // Cells of 80 x 60, five pixels apart, from (40, 120), two to a row.
    EXPECT_EQ(GUIHelper::LayoutIndexRect(0, 2, 0.1f, 0.05f, 0.05f, 0.1f), Rect(40, 120, 80, 60));
    // Index 3 with two to a row is the second cell of the second row: 40 + 80 + 5 = 125 and 120 +
    // 60 + 5 = 185.
    EXPECT_EQ(GUIHelper::LayoutIndexRect(3, 2, 0.1f, 0.05f, 0.05f, 0.1f), Rect(125, 185, 80, 60));
    // Zero cells to a row must not divide by zero. It works like one to a row, so index 3 is the
    // fourth row: 120 + 3 x 65 = 315.
    EXPECT_EQ(GUIHelper::LayoutIndexRect(3, 0, 0.1f, 0.05f, 0.05f, 0.1f), Rect(40, 315, 80, 60));
}

TEST_F(ConsoleOverlays, ScrollTextLeavesTheSkinsScrollbarsAsTheyWere)
{
    engine::GuiSkin& skin = ImmediateGui::Skin();
    // Two different widths, so that restoring one from the other would show. The skin is shared,
    // so a width left changed would reach whatever is drawn next.
    skin.VerticalScrollbar.FixedWidth = 7;
    skin.VerticalScrollbarThumb.FixedWidth = 9;
    Vector2 scroll(0, 30);
    GUIHelper::PrintScrollText(std::string(400, 'x'), {10, 10, 300, 200}, scroll);
    EXPECT_EQ(skin.VerticalScrollbar.FixedWidth, 7);
    EXPECT_EQ(skin.VerticalScrollbarThumb.FixedWidth, 9);
    EXPECT_EQ(scroll, Vector2(0, 30));
    EXPECT_EQ(GUIHelper::FullScreenBlackTex()->GetPixel(3, 3), base::Color32(0, 0, 0, 255));
    EXPECT_EQ(GUIHelper::MakeTex(2, 2, base::Color::Red)->GetPixel(1, 1), base::Color32(255, 0, 0, 255));
}

TEST_F(ConsoleOverlays, TheDeviceLabelShowsOnlyWhileTheLinkIsOnAndKeepsItsFirstText)
{
    const auto label = Host<ConsoleRemoteDeviceInfo>();
    DebugConsoleRemote::DeviceInfo = "Pixel 9";
    DebugConsoleRemote::LaunchTime = "12:00";
    // The texts are there but the link is off, so the label stays empty.
    Step();
    EXPECT_TRUE(label->Info().empty());
    DebugConsoleRemote::Enabled = true;
    Step();
    EXPECT_EQ(label->Info(), "Pixel 9 / 12:00");
    // The label composes its text once, when the link is first seen on. A later change of the
    // device does not reach it, and switching the link off does not clear it.
    DebugConsoleRemote::DeviceInfo = "another";
    Step();
    Pictures.Save("console-remote-label");
    DebugConsoleRemote::Enabled = false;
    EXPECT_EQ(label->Info(), "Pixel 9 / 12:00");
}

} // namespace
} // namespace DebugConosle
