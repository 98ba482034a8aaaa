/*
 * Fits a node to the safe area by way of its anchors. In every frame Refresh gathers the screen's
 * facts, or a simulated report, has them corrected by CorrectSafeArea and applies the result only
 * if it differs from the last one. The simulation settings and the status bar height are static
 * and so shared by all of these components.
 */
#include "ui/safearea/UISafeArea.h"

#include "base/log/Log.h"
#include "base/text/Format.h"
#include "core/quality/GameQuality.h"
#include "engine/host/Screen.h"
#include "engine/platform/Device.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/safearea/SafeAreaRule.h"

namespace QEL {

void UISafeArea::RegisterType()
{
    Reflect<UISafeArea, Component>("UISafeArea")
        .Field("ConformX", &UISafeArea::ConformX)
        .Field("ConformY", &UISafeArea::ConformY)
        .Field("MirrorX", &UISafeArea::MirrorX)
        .Field("MirrorY", &UISafeArea::MirrorY);
}

Rect UISafeArea::GetSafeArea()
{
    const bool isSimulated = Sim != SimDevice::None;
    // A simulated area goes through the same correction as a real one, so the result can differ
    // from the fractions in SimDeviceInfo.
    return CorrectSafeArea({
        .Size = Screen::Size(),
        .ReportedSafeArea =
            isSimulated ? SimDeviceInfo::SafeArea(Sim, Screen::Size(), SimNotchSize) : Screen::SafeArea(),
        .IsLandscapeRight = Screen::Orientation() == ScreenOrientation::LandscapeRight,
        .RawWidth = GameQuality::RawScreenWidth(),
        .StatusBarHeight = StatusBarHeight,
        .Android = AndroidDeviceInfo::I(),
        .Model = Device::Profile().Model,
    });
}

bool UISafeArea::IsAndroid8()
{
    return AndroidDeviceInfo::I().IsAndroid8();
}

void UISafeArea::Start()
{
    // This is the strip above the safe area: a height of 2000 with a top edge at 1920 gives 80. It
    // has to be set before Refresh, whose correction uses it.
    StatusBarHeight = Screen::Height() - ToInt(Screen::SafeArea().YMax());
    Panel = RectTransform::Of(*GetNode());
    if (!Panel) {
        LogError("Cannot apply safe area - no RectTransform found on " + GetNode()->Name);
        Destroy(GetNode());
    }
    Refresh();
}

void UISafeArea::Refresh()
{
    // The comparison is with the corrected area alone, so a change to ConformX or MirrorX shows
    // only once that area changes.
    if (const Rect area = GetSafeArea(); Panel && area != LastSafeArea) {
        ApplySafeArea(area);
    }
}

Rect UISafeArea::ApplySafeArea(Rect area)
{
    // Refresh relies on this. An override that does not call this method would be run again in
    // every frame.
    LastSafeArea = area;
    const Vector2 screen = Screen::Size();
    Vector2 min = area.Min();
    Vector2 max = area.Max();
    for (const auto& [axis, conforms, mirrors] : {std::tuple(0, ConformX, MirrorX), std::tuple(1, ConformY, MirrorY)}) {
        if (!conforms || mirrors) {
            // On a width of 2000, an area from 0 to 1900 has insets of 0 and 100, so a mirrored
            // axis becomes 100 to 1900. An axis that does not conform becomes 0 to 2000. One that
            // conforms unmirrored skips this block.
            min[axis] = conforms ? std::max(min[axis], screen[axis] - max[axis]) : 0;
            max[axis] = screen[axis] - min[axis];
        }
    }
    // Anchors are fractions of the parent: 100 of 2000 pixels gives 0.05.
    Panel->SetAnchors({min.x / screen.x, min.y / screen.y}, {max.x / screen.x, max.y / screen.y});

    const Rect applied(min, max - min);
    LogInfo(Format("New safe area applied to {0}: x={1}, y={2}, w={3}, h={4} on full extents w={5}, h={6}",
                   GetNode()->Name, applied.x, applied.y, applied.width, applied.height, screen.x, screen.y));
    return applied;
}

} // namespace QEL
