/*
 * Holds the screen's state in plain globals, which keep their values from one run to the next
 * unless Reset puts them back.
 */
#include "engine/host/Screen.h"

#include <algorithm>

namespace engine {

namespace {

int g_Width = Screen::kDesignWidth;
int g_Height = Screen::kDesignHeight;
std::optional<Rect> g_SafeArea;
bool g_KeepAwake = false;

} // namespace

int Screen::Width()
{
    return g_Width;
}

int Screen::Height()
{
    return g_Height;
}

Vector2 Screen::Size()
{
    return {static_cast<float>(g_Width), static_cast<float>(g_Height)};
}

ScreenOrientation Screen::Orientation()
{
    // A square screen counts as portrait.
    return g_Width > g_Height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

Rect Screen::SafeArea()
{
    // Worked out at each call, so without a set area it follows every change of size.
    return g_SafeArea.value_or(Rect(Vector2::Zero, Size()));
}

void Screen::SetSize(int width, int height)
{
    // A size of 0 becomes 1, so that dividing by it stays possible.
    g_Width = std::max(width, 1);
    g_Height = std::max(height, 1);
}

void Screen::SetSafeArea(std::optional<Rect> area)
{
    g_SafeArea = area;
}

bool Screen::KeepsAwake()
{
    return g_KeepAwake;
}

void Screen::SetKeepAwake(bool keepAwake)
{
    g_KeepAwake = keepAwake;
}

void Screen::Reset()
{
    g_Width = kDesignWidth;
    g_Height = kDesignHeight;
    g_SafeArea.reset();
    g_KeepAwake = false;
}

} // namespace engine
