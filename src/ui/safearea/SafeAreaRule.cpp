/*
 * Turns the facts about a screen into the area that windows may use. An area that already has an
 * inset is only checked for being doubled or in the wrong pixels; a full-screen report leads to a
 * guess on Android 8 and to a per-model offset elsewhere. The functions keep no state, so equal
 * facts give equal results.
 */
#include "ui/safearea/SafeAreaRule.h"

#include "ui/safearea/AndroidDeviceStorage.h"

#include <cmath>

namespace QEL {

namespace {

// Takes the inset from one side only. On a screen 2000 wide, an inset of 80 gives x from 0 to 1920
// in landscape right and from 80 to 2000 otherwise.
Rect CutOnNotchSide(const ScreenFacts& screen, const Rect& area, float inset)
{
    return {screen.IsLandscapeRight ? 0 : inset, area.y, screen.Size.x - inset, area.height};
}

float FromRawPixels(const ScreenFacts& screen, float pixels)
{
    // With a raw width of 2400 and a present width of 1200, 80 raw pixels become 40. An unknown
    // raw width leaves the value as it is.
    return screen.RawWidth > 0 ? pixels * screen.Size.x / static_cast<float>(screen.RawWidth) : pixels;
}

Rect CorrectReportedInset(const ScreenFacts& screen)
{
    constexpr float kTolerance = 2;
    const Rect& area = screen.ReportedSafeArea;
    if (area.x <= 0) {
        return area;
    }
    // The difference is the right inset minus the left one. For 2000 - 1840 - 2 * 80 = 0 the notch
    // was counted on both sides, so the side without it is given back.
    if (std::abs(screen.Size.x - area.width - 2 * area.x) < kTolerance) {
        return CutOnNotchSide(screen, area, area.x);
    }
    // A left inset at least about as large as the status bar is taken to be in raw pixels and is
    // scaled.
    const bool isStatusBar =
        screen.StatusBarHeight >= 1 && area.x > static_cast<float>(screen.StatusBarHeight) - kTolerance;
    return isStatusBar ? CutOnNotchSide(screen, area, FromRawPixels(screen, area.x)) : area;
}

Rect GuessUnreportedNotch(const ScreenFacts& screen)
{
    const Rect whole({}, screen.Size);
    if (screen.Android.RealScreenX > screen.RawWidth) {
        // The system has taken the notch's strip away from the game already.
        return whole;
    }
    // 2280 x 1080 gives 2.11 and counts as long, 2160 x 1080 gives 2.0 and does not. An upright
    // screen is below 1, so only the list can give it a notch.
    const bool isLong = screen.Size.x / screen.Size.y > AndroidDeviceStorage::GuessNotchScreenAspectRatio;
    const bool hasNotch = AndroidDeviceStorage::IsInBlackList(screen.Model) ||
                          (isLong && !AndroidDeviceStorage::IsInWhiteList(screen.Model));
    if (!hasNotch) {
        return screen.ReportedSafeArea;
    }
    return CutOnNotchSide(screen, whole, std::trunc(FromRawPixels(screen, static_cast<float>(screen.StatusBarHeight))));
}

} // namespace

Rect CorrectSafeArea(const ScreenFacts& screen)
{
    const Rect& area = screen.ReportedSafeArea;
    // One pixel of slack keeps rounding from passing for an inset.
    if (area.width < screen.Size.x - 1 || area.height < screen.Size.y - 1) {
        return CorrectReportedInset(screen);
    }
    if (screen.Android.IsAndroid8()) {
        return GuessUnreportedNotch(screen);
    }
    const std::optional<Vector2> offset = AndroidDeviceStorage::IsInMannualAdjustAndroidDeviceList(screen.Model);
    return {area.Position(), area.Size() + offset.value_or(Vector2::Zero)};
}

} // namespace QEL
