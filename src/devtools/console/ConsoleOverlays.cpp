/*
 * Draws the debug overlays: a menu of preset commands, a frame-rate meter and a label for the
 * remote link. The meter owns the menu and draws it within its own GUI pass while ShowMenu is set.
 * Clicks leave as command text through DebugConsoleMain. The GUI is immediate, so what must last
 * between passes, such as the opened node, the scroll positions and the shown rate, is kept in the
 * components and nodes.
 */
#include "devtools/console/ConsoleOverlays.h"

#include "base/math/Scalar.h"
#include "base/text/Strings.h"
#include "base/time/Clock.h"
#include "devtools/console/DebugConsoleMain.h"
#include "devtools/console/DebugConsoleRemote.h"
#include "devtools/console/GUIHelper.h"
#include "engine/host/Screen.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"

#include <cmath>

namespace DebugConosle {

using engine::ImmediateGui;

// ---- The preset command menu

ConsoleMainMenu::ConsoleMainMenu()
    : m_height(0.6f * static_cast<float>(engine::Screen::Height())),
      Root(base::New<CommandNode>()),
      ShowCommandNode(Root)
{}

// "A/B/Run" leads through the groups A and B, made if missing, to an entry "Run" with a Deep of 3,
// as the root has 0. Existing entries are not compared, so adding the same path twice gives two
// buttons.
void ConsoleMainMenu::AddPresetCommandStr(const std::string& commandStr, const std::string& displayStr)
{
    std::vector<std::string> path = base::Split(base::Trim(displayStr), '/');
    const std::string text = path.empty() ? std::string() : path.back();
    if (!path.empty()) {
        path.pop_back();
    }
    const base::Ref<CommandNode> parent = FindParent(path, Root);
    const auto entry = base::New<CommandNode>();
    entry->Desc = text;
    entry->FuncName = commandStr;
    entry->Parent = parent;
    entry->Deep = parent->Deep + 1;
    parent->Child.push_back(entry);
}

base::Ref<CommandNode> ConsoleMainMenu::FindParent(std::vector<std::string>& list, const base::Ref<CommandNode>& parent)
{
    base::Ref<CommandNode> node = parent;
    while (!list.empty()) {
        const std::string segment = list.front();
        list.erase(list.begin());
        base::Ref<CommandNode> next;
        for (const base::Ptr<CommandNode>& child : node->Child) {
            // The first child with this text is taken, be it a group or a command. A command that
            // gains a child this way counts as a group from then on, since isFun looks only at the
            // children.
            if (child->Desc == segment) {
                next = child;
                break;
            }
        }
        if (!next) {
            const auto group = base::New<CommandNode>();
            group->Desc = segment;
            group->Parent = node;
            group->Deep = node->Deep + 1;
            node->Child.push_back(group);
            next = group;
        }
        node = next;
    }
    return node;
}

void ConsoleMainMenu::OnGUIDrawing()
{
    engine::GuiSkin& skin = ImmediateGui::Skin();
    skin.Button.FontSize = 24;
    const bool touched = engine::Input::TouchCount() > 0;
    const engine::Touch touch = touched ? engine::Input::GetTouch(0) : engine::Touch{};
    // Zero unless the first finger moved, so that a resting touch does not scroll.
    const base::Vector2 movement =
        touched && touch.Phase == engine::TouchPhase::Moved ? touch.DeltaPosition : base::Vector2::Zero;
    // The columns of the shown node and its ancestors; a click below may move the shown node.
    std::vector<base::Ptr<CommandNode>> columns;
    // The walk follows the parents up to the root, whose own Parent is empty. Without a shown
    // node, only the root's column is drawn.
    for (base::Ref<CommandNode> node = ShowCommandNode ? ShowCommandNode : base::Ref<CommandNode>(Root); node;
         node = node->Parent) {
        columns.emplace_back(node.Get());
    }
    for (const base::Ptr<CommandNode>& node : columns) {
        // The depth sets the column: at a width of 300, the children of a node with a Deep of 2
        // start at x = 600.
        const base::Rect rect(m_width * static_cast<float>(node->Deep), 100, m_width, m_height);
        ImmediateGui::BeginArea(rect);
        if (touched && rect.Contains(touch.Position)) {
            // Only the column under the finger takes the drag. It is added before BeginScrollView,
            // which gets the new position and returns the one to keep for the next pass.
            node->scrollViewVector += movement * m_sensitivity;
        }
        node->scrollViewVector =
            ImmediateGui::BeginScrollView(node->scrollViewVector, m_width, m_height, skin.ScrollView);
        // The loop runs over a copy, because a clicked command may add menu entries and so change
        // Child during the loop.
        for (const base::Ptr<CommandNode>& child : std::vector(node->Child)) {
            if (ImmediateGui::LayoutButton(child->Desc, skin.Button, m_minHeight)) {
                // A clicked command becomes the shown node as well. Its own column is empty, while
                // its siblings stay visible in the parent's.
                ShowCommandNode = child;
                if (child->isFun()) {
                    DebugConsoleMain::ExecuteCommand(child->FuncName);
                }
            }
        }
        ImmediateGui::EndScrollView();
        ImmediateGui::EndArea();
    }
}

// ---- The frame-rate meter

namespace {

engine::GuiStyle MeterStyle(base::Color color)
{
    return {.FontSize = 20, .Bold = true, .TextColor = color, .HasBackground = false};
}

} // namespace

// The menu is made here and not at the first click, so entries can be added while it is still
// hidden.
FpsDetector::FpsDetector()
    : MainMenu(base::New<ConsoleMainMenu>()),
      _greenFont(MeterStyle(base::Color(0, 1, 0, 1))),
      _yellowFont(MeterStyle(base::Color(1, 0.92156863f, 0.015686275f, 1))),
      _redFont(MeterStyle(base::Color(1, 0, 0, 1)))
{}

void FpsDetector::OnUpdate()
{
    const float frame = engine::Time::DeltaTime();
    // A frame of no duration, as every frame under a time scale of 0, has no rate: it stays out of the sum.
    if (frame <= 0) {
        return;
    }
    // DeltaTime is scaled, so dividing the scale by it gives the real rate: at a scale of 0.5, a
    // frame of 0.01 counts as 50 per second.
    _accum += engine::Time::TimeScale() / frame;
    ++_frames;
    // The test comes before the addition, so the value is updated one frame after the limit is
    // passed: with frames of 0.2 s, _t reaches 0.6 on the third, and the fourth updates it from
    // the mean of all four.
    if (_t > FPSFrequency) {
        _t = 0;
        Fps();
    } else {
        _t += frame;
    }
}

// Shows the mean of the single frames' rates, not frames per elapsed time: frames of 0.01 s and
// 0.03 s give about 67, not 50. The sum and count then restart for the next interval.
void FpsDetector::Fps()
{
    // A frame of no duration leaves no rate to show.
    const double mean = static_cast<double>(_accum) / _frames;
    _fps = std::isfinite(mean) ? base::RoundToInt(mean) : 0;
    _accum = 0;
    _frames = 0;
}

const engine::GuiStyle& FpsDetector::GetFpsStyle(int fps) const
{
    // Green from 45, yellow from 26 to 44, red at 25 and below.
    return fps > 44 ? _greenFont : fps > 25 ? _yellowFont : _redFont;
}

void FpsDetector::OnGUIDrawing()
{
    if (ImmediateGui::Button(GUIHelper::RatioRect(0.28f, 0.01f, 0.2f, 0.07f), std::to_string(_fps),
                             GetFpsStyle(_fps))) {
        // The old state picks the command, while ShowMenu has already been flipped: a click on a
        // hidden menu sends "openDebugMask", and the menu is drawn in this same pass.
        const bool wasShown = std::exchange(ShowMenu, !ShowMenu);
        DebugConsoleMain::ExecuteCommand(wasShown ? "closeDebugMask" : "openDebugMask");
    }
    if (ShowMenu) {
        MainMenu->OnGUIDrawing();
    }
}

// ---- The remote device's label

void ConsoleRemoteDeviceInfo::OnGUIDrawing()
{
    if (!DebugConsoleRemote::Enabled) {
        return;
    }
    // Built once, in the first pass with the link on. The separator keeps it from being empty
    // afterwards, so later changes to the device's data are not shown.
    if (_info.empty()) {
        _info = DebugConsoleRemote::DeviceInfo + " / " + DebugConsoleRemote::LaunchTime;
    }
    GUIHelper::PrintShadowedText(_info, GUIHelper::RatioRect(0.01f, 0.01f, 0.35f, 0.07f), 16);
    GUIHelper::PrintShadowedText(base::Clock::Now().ToString("HH时mm分ss秒"),
                                 GUIHelper::RatioRect(0.01f, 0.033f, 0.35f, 0.07f), 16);
}

} // namespace DebugConosle
