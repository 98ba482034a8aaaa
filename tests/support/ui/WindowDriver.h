#pragma once

#include "support/engine/Finger.h"
#include "ui/Fwd.h"

#include <functional>
#include <string>
#include <vector>

namespace test {

/// Looks at the open windows and works them as a player would: through touches, and only where they can be touched.
/// A window is given by its name, and a node by a path whose parts may lie at any depth. What is missing throws.
class WindowDriver
{
public:
    explicit WindowDriver(std::function<void()> stepFrame);

    static bool IsShown(const std::string& window);
    /// Runs frames until the window is shown, laid out and ready for touches.
    void WaitFor(const std::string& window) const;

    static base::Ref<engine::Node> Find(const std::string& window, const std::string& path);
    static bool IsVisible(const std::string& window, const std::string& path);
    /// Of the label on the node, else of the first active one below it.
    static std::string Text(const std::string& window, const std::string& path);
    /// The labels of the window whose lines, as the last drawn frame laid them out, stand taller than their rectangle
    /// and so run over what lies beside them: a text that wraps onto more lines than its place was made for.
    static std::vector<std::string> OverflowingTexts(const std::string& window);
    /// The texts that the window's active labels show now, in the order of its tree; none while it is not shown.
    static std::vector<std::string> ShownTexts(const std::string& window);
    /// What a touch at the point would land on, or none.
    static base::Ref<engine::Node> HitAt(base::Vector2 point);

    /// Throws when the node is switched off, or a touch on its middle would not reach it.
    void Tap(const base::Ref<engine::Node>& node);
    void Tap(const std::string& window, const std::string& path) { Tap(Find(window, path)); }

    Finger Thumb;

private:
    std::function<void()> m_StepFrame;
};

} // namespace test
