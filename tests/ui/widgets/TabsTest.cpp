/*
 * Checks tab groups that switch pages and scroll views that move page by page. The first test
 * links three tabs to three page nodes and follows which page is shown while tabs are tapped,
 * disabled or turned on from code. The second couples a pager to a row of dots and a tab group,
 * and expects both to follow the page it settles on.
 */
#include "support/ui/WidgetTest.h"
#include "ui/widgets/controls/QELScrollRect.h"
#include "ui/widgets/tabs/QELPageView.h"
#include "ui/widgets/tabs/QELTabGroup.h"

#include <gmock/gmock.h>

namespace QEL::UI {
namespace {

using testing::ElementsAre;

using TabsTest = test::WidgetTest;

TEST_F(TabsTest, TabsSwitchPages)
{
    Show(R"(
template Sample:
  /Tabs:
    use: Tabs
    size: [800, 80]
    QELTabGroup: {DefaultTab: ./Wood}
    /${name}: {each: {name: [Fish, Wood, Rope]}, use: Tab, text: $name, page: "${name}Page"}
  /${name}Page: {each: {name: [Fish, Wood, Rope]}, active: false})");
    const Ref<QELTabGroup> tabs = At<QELTabGroup>("Tabs");
    const auto pages = [this] { return std::array{IsShown("FishPage"), IsShown("WoodPage"), IsShown("RopePage")}; };
    std::vector<std::string> taps;
    tabs->AddTabsClickEvent([&](QELTab& tab, PointerData&) { taps.push_back(tab.TabTag); });
    EXPECT_THAT(pages(), ElementsAre(false, true, false));

    // The second tap hits the tab that is already on: the click is still reported, but the page
    // stays.
    for (int tap = 0; tap < 2; ++tap, Step()) {
        Tap("Tabs/Rope");
    }
    EXPECT_THAT(pages(), ElementsAre(false, false, true));
    // The search wraps round: after the last tab comes the first, and further down the one before
    // Fish is Rope.
    EXPECT_EQ(tabs->FindNextTab()->TabTag, "Fish");
    // A tab that takes no taps does not become current behind the one that stays on.
    At<QELTab>("Tabs/Fish")->SetInteractable(false);
    // The list is cut back to this length later, so the final check does not depend on whether a
    // disabled tab reports its clicks.
    const std::size_t tapsBefore = taps.size();
    Tap("Tabs/Fish");
    EXPECT_THAT(pages(), ElementsAre(false, false, true));
    EXPECT_EQ(tabs->CurTab->TabTag, "Rope");
    At<QELTab>("Tabs/Fish")->SetInteractable(true);
    taps.resize(tapsBefore);

    bool wasPageReady = false;
    // The callback looks at the page itself, which proves that the page is already shown when the
    // callback runs.
    tabs->TurnTabOn("Fish", [&] { wasPageReady = IsShown("FishPage"); });
    Step();
    EXPECT_TRUE(wasPageReady);
    EXPECT_EQ(tabs->FindPreviousTab()->TabTag, "Rope");
    EXPECT_THAT(taps, ElementsAre("Rope", "Rope"));

    tabs->TurnTabOn("Wood");
    // The tree goes away right after a switch was asked for; the step that follows must cope with
    // any work still pending.
    DestroyImmediate(Sample);
    Step();
}

constexpr const char* kPagers = R"(
piece Pager:
  use: ScrollView
  horizontal: true
  vertical: false
  size: [400, 200]
  /Viewport/Content: {anchor: left}
template Sample:
  /Pager:
    use: Pager
    QELPageView: {Content: ./Viewport/Content, ToggleList: Dots, TabGroup: Tabs}
    /Page${i}: {each: {i: [0, 1, 2, 3]}}
  /Single: {use: Pager, pos: [0, 300], QELPageView: ./Viewport/Content, /Page: {}}
  /Dots: {size: 10, ToggleGroup: , /Dot: {Toggle: {IsOn: true, Group: ..}}}
  /Tabs: {use: Tabs, size: [800, 80], pos: [0, -300], /Tab: {use: Tab, selected: true}})";

TEST_F(TabsTest, PageViewSettlesOnTheNearestPageAndMarksIt)
{
    Show(kPagers);
    const Ref<QELPageView> pager = At<QELPageView>("Pager");
    std::vector<int> pages;
    pager->OnPageChanged = [&](int page) { pages.push_back(page); };
    EXPECT_EQ(NodeAt("Dots")->ChildCount(), 4);
    EXPECT_TRUE(At<Toggle>("Dots/Dot")->IsOn());

    Drag("Pager", {-300, 0});
    RunFor(1);
    // Four pages rest at 0, 1/3, 2/3 and 1. A drag of 300 across a view 400 wide ends nearest to
    // page 1.
    EXPECT_NEAR(At<ScrollRect>("Pager")->NormalizedPosition(0), 1 / 3.0f, 0.002f);
    for (const int page : {7, 3, 3}) {
        pager->pageTo(page);
    }
    // The drag reported 1. The three calls add a single 3, because page 7 does not exist and a
    // repeated page is no change.
    EXPECT_THAT(pages, ElementsAre(1, 3));
    EXPECT_TRUE(NodeAt("Dots")->GetChild(3)->GetComponent<Toggle>()->IsOn());
    EXPECT_TRUE(At<QELTabGroup>("Tabs")->TabList.at(3)->IsOn());

    // With a single page there is no distance to divide into steps, so the content must simply
    // stay at zero.
    At<QELPageView>("Single")->pageTo(0);
    EXPECT_EQ(At<RectTransform>("Single/Viewport/Content")->AnchoredPosition(), Vector2::Zero);
}

} // namespace
} // namespace QEL::UI
