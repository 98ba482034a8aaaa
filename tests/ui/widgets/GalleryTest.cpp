/*
 * Shows many widgets on one page and checks that they work side by side, with pictures saved for
 * comparison by eye and checks on state and events. The fixture builds the whole page before each
 * test, and the tests then address widgets by their path in it. One test walks through the
 * dropdown, the pager and both carousels in a single session, so later steps start from the state
 * that earlier ones left. The other follows a video through its life and records which listeners
 * are called, in which order.
 */
#include "engine/render/Sprite.h"
#include "engine/ui/graphics/RawImage.h"
#include "support/core/LogCapture.h"
#include "support/engine/PixelTest.h"
#include "support/ui/WidgetTest.h"
#include "ui/helpers/Images.h"
#include "ui/widgets/carousel/ScrollViewPro.h"
#include "ui/widgets/controls/QELDropdown.h"
#include "ui/widgets/richtext/QELRichText.h"
#include "ui/widgets/tabs/QELPageView.h"
#include "ui/widgets/video/QELVideoPlayer.h"

#include <gmock/gmock.h>

namespace QEL::UI {
namespace {

using testing::ElementsAre;

// One text holds the page and the things it shows: drawn sprites, the template Sample, and a
// bundle with three moon textures and the clip made of them. An entry with each is repeated for
// each listed value, so paths such as Paper/Flat and Paper/Ring come from one block. The clip has
// three frames at one per second, which gives the three seconds that the video test relies on. The
// tests look widgets up by these names, so renaming an entry breaks their paths.
constexpr const char* kGallery = R"(
sprite wing: {size: [64, 64], shape: polygon, points: [[0, 1], [1, 0.6], [1, 0], [0.3, 0.3]], fill: [$accent, $bad]}
sprite boat: ⛵
template Sample:
  use: Frame
  margin: 12
  /Title: {use: TitleBar, title: Widgets, close: false}
  /Paper:
    use: Paper
    /Rich: {use: RichLabel, links: true}
    /Mirrors:
      use: Row
      /${type}: {each: {type: [Horizontal, Vertical, Quarter]}, use: Sized, size: 120, QELImage: wing, QELMirrorImage: $type}
      /Tiled: {use: Sized, size: [224, 120], QELImage: {Sprite: wing, ImageType: Tiled}, QELMirrorImage: Quarter}
      /Skew: {use: Sized, size: 100, UISkewImage: {Skew: [30, 0], Sprite: boat}}
    /Choice:
      use: Row
      /Dropdown: {use: [Dropdown, Grow], options: [Fish, Wood, Rope]}
      /Grey: {use: Button, text: Grey, QELImage: {Grey: true}}
    /Pager:
      use: ScrollView
      horizontal: true
      vertical: false
      size: [0, 180]
      QELPageView: {Content: ./Viewport/Content, ToggleList: Dots}
      /Viewport/Content: {use: Row, gap: 0, anchor: left}
      /Page${i}: {each: {i: [1, 2, 3]}, use: [Box, Grow], color: $sea, size: [0, 180], /Name: {use: Caption, text: "Page ${i}"}}
    /Dots:
      use: Row
      ToggleGroup:
      /Dot: {use: Icon, icon: ui_disc, size: 24, color: $sand_dark, Toggle: {Mark: ./On, Group: ..}, /On: {use: Icon, icon: ui_disc, size: 24, color: $accent}}
    /${name}:
      each: [{name: Flat, type: NormalList}, {name: Ring, type: List}]
      use: [HitArea, Wide]
      size: [766, 150]
      RectMask:
      ScrollViewPro: {Type: $type, Parent: ., BaseItem: ./Item, ShowNum: 7, Radius: 480, FadeColor: [0.2, 0.2, 0.2, 1]}
      /Item: {use: ItemSlot, icon: boat, ScrollViewProItem: [., Icon]}
    /Charts:
      use: Row
      gap: 60
      /Axes:
        use: Sized
        size: [380, 280]
        pivot: [0, 0]
        QELCoordinate: {XLength: 360, YLength: 260, XCut: 5, YCut: 3, XAxisVal: [0, 60], YAxisVal: [0, 40], ArrowLength: 9, LineRadius: 2, CutLength: 12}
        /Line: {pivot: [0, 0], QELLineGraph: {LogicPosList: [[0, 5], [15, 20], [30, 10], [55, 35]], Coordinate: .., LineWidth: 6, LineColor: $good}}
        /Curve: {pivot: [0, 0], QELLineGraph: {LogicPosList: [[5, 1], [55, 20]], Coordinate: .., LineWidth: 6, LineColor: $bad, Bezier: true, BezierSmooth: 0.4}}
        /Marker: {use: Icon, icon: boat, size: 48, CoordinateDecorator: {LogicPos: [15, 24]}}
      /Radar:
        use: Sized
        size: 300
        RadarChart: {Values: [0.9, 0.5, 0.8, 0.4, 0.7], AngleOffset: 90, Color: $accent, ShowBackground: true, BackgroundColor: $sea, SplitLineWidth: 3}
    /Cinema: {use: Row, /Video: {use: Sized, size: 180, QELRawImage: , QELVideoPlayer: }}
bundle: builtin
folder: ""
texture moon_${n}: {each: [{n: 1, phase: 🌒}, {n: 2, phase: 🌓}, {n: 3, phase: 🌕}], size: 128, emoji: $phase}
VideoClip Moon: {Frames: [moon_1, moon_2, moon_3], FrameRate: 1}
)";

class GalleryTest : public test::WidgetTest
{
protected:
    // Runs before each test body, so a path can be looked up from the first line of a test.
    GalleryTest() { Show(kGallery); }

    // Gives the carousel at this path twelve items, each with its index as the amount. The handler
    // has to be in place before SetMaxNum creates the items, or the first ones would keep the
    // amount of the template.
    void FillCarousel(std::string_view path)
    {
        At<ScrollViewPro>(path)->onInitializeItem.Add([](const Ref<Node>& item, int index) {
            item->Find("Amount")->GetComponent<Text>()->SetText(std::to_string(index));
        });
        At<ScrollViewPro>(path)->SetMaxNum(12);
    }

    test::Snapshots Pictures;
};

TEST_F(GalleryTest, RareWidgetsWorkTogether)
{
    // The rich text below refers to the boat by name, so the sprite has to be in the resources
    // under that name before the text is set.
    Resources->Add("boat", test::BakedContent::Load<Sprite>("boat"));
    const Ref<QELRichText> rich = At<QELRichText>("Paper/Rich");
    rich->SetText("Well done 👍🎉 Your " + UIHelper::GetImageInTextString("boat", 40) +
                  " brought <b>12</b> 🐟 home. [-1#Sell them at the harbour market] or keep them ❤️");
    FillCarousel("Paper/Flat");
    FillCarousel("Paper/Ring");
    At<QELVideoPlayer>("Paper/Cinema/Video")->Play("Moon");
    const Ref<QELDropdown> dropdown = At<QELDropdown>("Paper/Choice/Dropdown");
    std::string events;
    // Both listeners write into one string, so the check covers the order of the events as well as
    // their number.
    dropdown->OnShowEvent.Add([&] { events += "shown "; });
    dropdown->OnHideEvent.Add([&] { events += "hidden "; });
    // Lets the page settle after the new text and items, before the first tap and picture.
    StepFrames(3);
    Tap("Paper/Choice/Dropdown");
    Pictures.Save("widgets-gallery");
    // Values count from 0, so Item 2 is the third option, Rope.
    Tap("Paper/Choice/Dropdown/Dropdown List/Item 2");
    EXPECT_EQ(dropdown->Value(), 2);
    // The first opening tells nothing; every later one does.
    EXPECT_EQ(events, "hidden ");
    // Choosing the option that is already set leaves the value alone but still closes the list,
    // and the hidden event comes again.
    Tap("Paper/Choice/Dropdown");
    Tap("Paper/Choice/Dropdown/Dropdown List/Item 2");
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(events, "hidden shown hidden ");

    // Three drags to the left in a row, with one shared second for them to settle. Each must move
    // only the widget it starts on.
    Drag("Paper/Pager", {-440, 0});
    Drag("Paper/Flat", {-300, 0});
    Drag("Paper/Ring", {-300, 0});
    RunFor(1);
    // Pages count from 0, so 1 is the second page, whereas the carousels count from 1.
    EXPECT_EQ(At<QELPageView>("Paper/Pager")->GetPageIndex(), 1);
    // The same drag takes the flat list from 1 to 4 but the ring only to 3.
    EXPECT_EQ(At<ScrollViewPro>("Paper/Flat")->CurrIndex(), 4);
    EXPECT_EQ(At<ScrollViewPro>("Paper/Ring")->CurrIndex(), 3);
    Pictures.Save("widgets-gallery-used");
}

TEST_F(GalleryTest, VideoReportsItsStartPauseAndEndOnce)
{
    const Ref<QELVideoPlayer> video = At<QELVideoPlayer>("Paper/Cinema/Video");
    std::vector<std::string> events;
    video->SetOnStartListener([&] { events.push_back("start"); });
    video->SetOnPauseListener([&] { events.push_back("pause"); });
    video->SetOnFinishListener([&] { events.push_back("finish"); });
    // The capture has to exist before the first Play, or the message of the opening would be
    // missed.
    const test::LogCapture log;
    video->Play("Moon");
    video->Play("Moon");
    RunFor(1);
    // The second start adds no second handler of the opening.
    EXPECT_EQ(log.Count("Prepared...."), 1);
    // Three frames at one per second.
    EXPECT_EQ(video->GetVideoDuration(), 3);
    EXPECT_TRUE(At<RawImage>("Paper/Cinema/Video")->GetTexture());

    // Stop after Pause adds no second pause event. The offset of -5 is limited to the start, and
    // four seconds later the time is still 0, so the clip really stands still.
    video->Pause();
    video->Stop();
    video->SetVideoTimeOffset(-5);
    RunFor(4);
    EXPECT_EQ(video->GetVideoTime(), 0);
    // Resuming plays on without a second start event. Four seconds are one more than the clip
    // lasts, so an end reported twice would show up here.
    video->Resume();
    RunFor(4);
    EXPECT_THAT(events, ElementsAre("start", "pause", "finish"));
}

} // namespace
} // namespace QEL::UI
