#pragma once

#include "base/math/Rect.h"
#include "base/math/Vector2.h"
#include "engine/Fwd.h"

#include <optional>

namespace engine {

enum class ScreenOrientation
{
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
};

/// The surface that the game is shown on, in pixels. It has the design size until a host sets another.
/// Main thread only.
class Screen
{
public:
    static constexpr int kDesignWidth = 886;
    static constexpr int kDesignHeight = 1920;

    static int Width();
    static int Height();
    static Vector2 Size();
    static ScreenOrientation Orientation();
    /// The part that no notch covers.
    static Rect SafeArea();

    static void SetSize(int width, int height);
    /// None makes the whole screen safe.
    static void SetSafeArea(std::optional<Rect> area);

    /// Whether the display is kept from dimming while the game runs.
    static bool KeepsAwake();
    static void SetKeepAwake(bool keepAwake);

private:
    friend class FrameLoop;

    /// Back to the design size, at the end of a run: the next run's host sets its own.
    static void Reset();
};

} // namespace engine
