#pragma once

#include "base/math/Vector2.h"
#include "base/object/Ref.h"
#include "devtools/console/ConsoleComponent.h"
#include "engine/gui/ImmediateGui.h"

#include <string>
#include <vector>

namespace DebugConosle {

/// One entry of the preset command menu: a group of entries, or a command line that a click runs.
class CommandNode final : public base::Object
{
public:
    int Deep = 0;
    std::string Desc;
    /// Empty for the groups made on the way to an entry.
    std::string FuncName;
    base::Ref<CommandNode> Parent;
    std::vector<base::Ptr<CommandNode>> Child;
    /// Where the column of this node's children is scrolled to.
    base::Vector2 scrollViewVector;

    /// Runs a command when clicked: it has no children.
    bool isFun() const { return Child.empty(); }
};

/// A tree of command buttons in columns: the root's children at the left edge, an opened group's to the right of
/// its parent's. Entries are only ever added. Main thread.
class ConsoleMainMenu final : public ConsoleComponent
{
public:
    ConsoleMainMenu();

    /// Adds an entry under the menu path of `displayStr`, whose segments are parted by "/"; the last is its text.
    void AddPresetCommandStr(const std::string& commandStr, const std::string& displayStr);
    void OnGUIDrawing() override;

    float m_width = 300;
    float m_height = 0;
    float m_minHeight = 40;
    base::Ptr<CommandNode> Root;
    base::Ref<CommandNode> ShowCommandNode;
    float m_sensitivity = 1;

private:
    /// Follows the segments from `parent`, making the groups that are missing; the segments are consumed.
    base::Ref<CommandNode> FindParent(std::vector<std::string>& list, const base::Ref<CommandNode>& parent);
};

/// The frame rate in a button at the top of the screen, green, yellow or red, which also shows and hides the preset
/// command menu. Main thread.
class FpsDetector final : public ConsoleComponent
{
public:
    /// Seconds of game time between two updates of the shown value.
    static inline float FPSFrequency = 0.5f;

    FpsDetector();

    void OnUpdate() override;
    void OnGUIDrawing() override;
    int ShownFps() const { return _fps; }
    const engine::GuiStyle& GetFpsStyle(int fps) const;

    base::Ptr<ConsoleMainMenu> MainMenu;
    bool ShowMenu = false;

private:
    void Fps();

    float _accum = 0;
    int _frames = 0;
    int _fps = 0;
    float _t = 0;
    engine::GuiStyle _greenFont;
    engine::GuiStyle _yellowFont;
    engine::GuiStyle _redFont;
};

/// The remote link's device and launch time, and the local time, at the top left while the link is on. Main thread.
class ConsoleRemoteDeviceInfo final : public ConsoleComponent
{
public:
    void OnGUIDrawing() override;
    const std::string& Info() const { return _info; }

private:
    std::string _info;
};

} // namespace DebugConosle
