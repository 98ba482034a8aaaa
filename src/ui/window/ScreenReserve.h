#pragma once

namespace QEL::UI {

class UIWnd;

/// The share of the screen's height, from its bottom edge up, that a developer overlay such as the debug console keeps
/// for itself. Full-screen windows end above it, and the scenes' HUDs and the pop-ups with a panel in the middle shrink
/// into the rest, so that their bottom rows stay in sight and in reach while the overlay is up; other windows keep
/// their place. Main thread only.
class ScreenReserve
{
public:
    static float Bottom();
    /// Sets the share, clamped to 0 to 1, and lays the open windows out again when it changed.
    static void SetBottom(float share);
    /// Lays one window out against the reserve. The window manager calls it at every show.
    static void Apply(UIWnd& window);
};

} // namespace QEL::UI
