/*
 * Checks how the usable part of the screen is found and applied. Three layers are tested apart:
 * the lookup of phone models by name, CorrectSafeArea, which turns facts about a screen into a
 * rectangle, and UISafeArea, which turns the screen's safe area into anchors. The first two get
 * plain values and need no scene; the last follows Screen, which the test sets before the template
 * is shown and again before a Step.
 */
#include "engine/host/Screen.h"
#include "engine/ui/rect/RectTransform.h"
#include "support/ui/WidgetTest.h"
#include "ui/safearea/AndroidDeviceStorage.h"
#include "ui/safearea/SafeAreaRule.h"
#include "ui/safearea/UISafeArea.h"

#include <gmock/gmock.h>

namespace QEL {
namespace {

struct SafeAreaCase
{
    const char* Name;
    ScreenFacts Screen;
    // As x, y, width and height, so {80, 0, 1920, 1080} on a screen 2000 wide reaches its right
    // edge.
    Rect Expected;
};

AndroidDeviceInfo Android8(int realWidth)
{
    return {.SDK_INT = 26, .RealScreenX = realWidth};
}

TEST(AndroidDeviceStorageTest, ModelsAreFoundInAnyLetterCaseAndOnlyByTheirWholeName)
{
    // The second value tells whether the model is on the black list, the third its correction, if
    // it has one. "Google Pixel 3" is the start of a listed name and must still not be found.
    const std::tuple<const char*, bool, std::optional<Vector2>> cases[] = {
        {"Google Pixel 3 XL", true, std::nullopt},  {"GOOGLE PIXEL 3 XL", true, std::nullopt},
        {"samsung sm-g973f", true, std::nullopt},   {"Google Pixel 3", false, std::nullopt},
        {"huawei mrx-w29", false, Vector2(-40, 0)}, {"HUAWEI MRX-W29", false, Vector2(-40, 0)},
    };
    for (const auto& [model, isNotched, correction] : cases) {
        EXPECT_EQ(AndroidDeviceStorage::IsInBlackList(model), isNotched) << model;
        EXPECT_FALSE(AndroidDeviceStorage::IsInWhiteList(model)) << model;
        EXPECT_EQ(AndroidDeviceStorage::IsInMannualAdjustAndroidDeviceList(model), correction) << model;
    }
}

TEST(SafeAreaRuleTest, ReportedInsetsAreMadeOneSidedAndMissingNotchesAreGuessed)
{
    // Equal insets of 80 become one: the side without the notch gets its 80 back and the width
    // grows from 1840 to 1920. The inset of 60 matches a status bar of 60, so it is scaled by 2000
    // / 4000 to 30. With nothing reported, Android 8 takes the status bar's 80 if the screen is
    // long enough: 2280 / 1080 is about 2.11 and counts, 2160 / 1080 is 2 and does not. A raw
    // width of 2200 against a real 2400 stops the guess.
    const std::vector<SafeAreaCase> cases = {
        {"equal insets, notch on the left",
         {.Size = {2000, 1080}, .ReportedSafeArea = {80, 0, 1840, 1080}, .RawWidth = 2000},
         {80, 0, 1920, 1080}},
        {"equal insets, notch on the right",
         {.Size = {2000, 1080}, .ReportedSafeArea = {80, 0, 1840, 1080}, .IsLandscapeRight = true, .RawWidth = 2000},
         {0, 0, 1920, 1080}},
        {"an inset as wide as the status bar, measured before the resolution was halved",
         {.Size = {2000, 1080}, .ReportedSafeArea = {60, 0, 1900, 1080}, .RawWidth = 4000, .StatusBarHeight = 60},
         {30, 0, 1970, 1080}},
        {"an inset narrower than the status bar",
         {.Size = {2000, 1080}, .ReportedSafeArea = {30, 0, 1900, 1080}, .RawWidth = 2000, .StatusBarHeight = 60},
         {30, 0, 1900, 1080}},
        {"a long Android 8 phone that reports nothing",
         {.Size = {2280, 1080},
          .ReportedSafeArea = {0, 0, 2280, 1080},
          .RawWidth = 2280,
          .StatusBarHeight = 80,
          .Android = Android8(2280)},
         {80, 0, 2200, 1080}},
        {"a shorter Android 8 phone",
         {.Size = {2160, 1080},
          .ReportedSafeArea = {0, 0, 2160, 1080},
          .RawWidth = 2160,
          .StatusBarHeight = 80,
          .Android = Android8(2160)},
         {0, 0, 2160, 1080}},
        {"an Android 8 phone whose system has taken the notch strip away",
         {.Size = {2280, 1080},
          .ReportedSafeArea = {0, 0, 2280, 1080},
          .RawWidth = 2200,
          .StatusBarHeight = 80,
          .Android = Android8(2400)},
         {0, 0, 2280, 1080}},
        {"another phone without an inset",
         {.Size = {2280, 1080}, .ReportedSafeArea = {0, 0, 2280, 1080}, .RawWidth = 2280, .StatusBarHeight = 80},
         {0, 0, 2280, 1080}},
    };
    for (const SafeAreaCase& test : cases) {
        const Rect area = CorrectSafeArea(test.Screen);
        EXPECT_EQ(area, test.Expected) << test.Name << ": got " << area.x << ", " << area.y << ", " << area.width
                                       << ", " << area.height;
    }
}

using SafeAreaTest = test::WidgetTest;

TEST_F(SafeAreaTest, ThePanelKeepsEqualMarginsInsideTheSafeAreaAndFollowsItsChanges)
{
    Screen::SetSize(2000, 1080);
    Screen::SetSafeArea(Rect(80, 0, 1840, 1080));
    Show("template Sample: {anchor: fill, /Wide: {anchor: fill, UISafeArea: {ConformX: false}}, "
         "/Panel: {anchor: fill, UISafeArea: }}");
    const auto anchorsOf = [this](std::string_view path) {
        const Ref<RectTransform> rect = At<RectTransform>(path);
        return std::pair(rect->AnchorMin(), rect->AnchorMax());
    };
    // 80 / 2000 is 0.04, taken off both sides. Wide turns ConformX off and keeps the whole width.
    EXPECT_EQ(anchorsOf("Panel"), std::pair(Vector2(0.04f, 0), Vector2(0.96f, 1)));
    EXPECT_EQ(anchorsOf("Wide"), std::pair(Vector2(0, 0), Vector2(1, 1)));

    // A notch on one side only still leaves the same margin on both.
    Screen::SetSafeArea(Rect(0, 0, 1900, 1080));
    Step();
    // The right side loses 2000 - 1900 = 100, which is 0.05 of the width, and the left takes the
    // same although its own inset is 0.
    EXPECT_EQ(anchorsOf("Panel"), std::pair(Vector2(0.05f, 0), Vector2(0.95f, 1)));
    Screen::SetSafeArea(std::nullopt);
    Step();
    EXPECT_EQ(anchorsOf("Panel"), std::pair(Vector2(0, 0), Vector2(1, 1)));
}

} // namespace
} // namespace QEL
