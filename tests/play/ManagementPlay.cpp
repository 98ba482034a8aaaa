/*
 * Opens the city's ration, building, inventory, decree and upgrade windows by taps and compares
 * what they show with figures taken from the sandbox city and its config tables. A test usually
 * enters the city, opens a window from a building's ring or the HUD, waits for it, and then reads
 * its texts by node path or through its window class. Expected values are computed inside OnCity
 * callbacks and carried out in captured locals. Changes to the starting city go into
 * OnCityFounded, which has to be set before the game boots.
 */
#include "base/text/Format.h"
#include "config/tables/assets.h"
#include "config/tables/buildings.h"
#include "config/tables/constants.h"
#include "config/tables/policies.h"
#include "config/tables/traces.h"
#include "config/tables/workers.h"
#include "core/localization/LocalizationMgr.h"
#include "core/text/NumberFormat.h"
#include "engine/scene/Node.h"
#include "game/management/building/UIBuildingDetails.h"
#include "game/management/decree/PolicyItem.h"
#include "game/management/decree/UICityPolicy.h"
#include "game/management/inventory/UIRssInventory.h"
#include "game/management/inventory/UIRssInventoryContainer.h"
#include "game/management/ration/UIPopMenuSelect.h"
#include "sandbox/city/City.h"
#include "script/camera/CameraMgr.h"
#include "support/play/CityPlayTest.h"
#include "ui/lists/QELLoopListView.h"
#include "ui/lists/QELLoopListViewItem.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/WndMgr.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using Asset = XCfg::RssIDType;
using Q7::ScriptCore::CameraModeType;

Q7::ScriptCore::CameraMgr& Camera()
{
    return Q7::ScriptCore::CameraMgr::I();
}

/// The city's management windows, opened where a player opens them, against the server's own figures.
class ManagementPlay : public CityPlayTest
{
protected:
    int64_t Owned(int64_t asset)
    {
        int64_t amount = 0;
        // The callback fills a local by reference and the next line returns it, so this counts on
        // OnCity having run the callback before it returns.
        OnCity([&](sandbox::City& city) { amount = city.AmountOf(asset); });
        return amount;
    }

    /// The first node below `node` of that name, at any depth, or none.
    static base::Ref<engine::Node> Below(const base::Ref<engine::Node>& node, const std::string& name)
    {
        // Depth first: the whole subtree of one child is searched before its next sibling. With
        // children A and X, where A itself holds an X, the inner X is returned. The start node is
        // not compared, and it must not be null.
        for (int i = 0; i < node->ChildCount(); ++i) {
            const base::Ref<engine::Node> child = node->GetChild(i);
            if (child->Name == name) {
                return child;
            }
            if (const base::Ref<engine::Node> found = Below(child, name)) {
                return found;
            }
        }
        return {};
    }

    /// The texts named `label` of the active children of `parent` that have one, in order.
    static std::vector<std::string> TextsOf(const base::Ref<engine::Node>& parent, const std::string& label)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < parent->ChildCount(); ++i) {
            const base::Ref<engine::Node> row = parent->GetChild(i);
            // Only the row's own active flag counts. A label that is itself switched off inside an
            // active row is still listed, and a row without the label is skipped rather than
            // listed as an empty text.
            if (const base::Ref<engine::Node> text = Below(row, label); row->ActiveSelf() && text) {
                texts.push_back(text->GetComponent<QEL::UI::QELText>()->GetText());
            }
        }
        return texts;
    }

    void Close(const std::string& window, const std::string& button = "windowRoot/Body/titleBg/CloseBtn")
    {
        Player.Tap(window, button);
        // Waits until the window is gone, so that the next tap or camera check does not meet a
        // window that is still closing.
        PlayUntil([&] { return !Player.IsShown(window); }, 10);
    }
};

TEST_F(ManagementPlay, TheRationCentreShowsTheDaysOfFoodTheStockAndItsCooksAndOpensTheMenusAndTheCook)
{
    EnterCity();
    int64_t liveDays = 0;
    int menu = 0;
    int menus = 0;
    OnCity([&](sandbox::City& city) {
        menu = city.Cooking.Ration;
        menus = static_cast<int>(city.Rows<XCfg::WorkerFoodAdjust>().All().size());
        // The city's ration is the key of a row in the menu table, and that row gives the food one
        // worker eats in a day. The number of rows in the same table is the number of menus the
        // list must offer.
        const int64_t portion = city.Rows<XCfg::WorkerFoodAdjust>().Get(menu)->FoodCost;
        // Integer division drops the part day: 100 food at a portion of 2 for 8 workers is 100 /
        // 16, so 6 days. The city needs at least one worker and a portion above zero, or this
        // divides by zero.
        liveDays = city.AmountOf(Asset::RssIDFood) / (portion * std::ssize(city.Workers));
    });
    // Built once and compared in both the ration centre and the menu window. Food eaten in between
    // matters only if it crosses a whole day: at 16 a day, 100 and 97 both give 6.
    const std::string lasts = base::Concat("Days the food lasts: ", liveDays);

    TapRing(XCfg::BuildingIDType::CityHall, XCfg::BuildingBtnType::BtnRation);
    Player.WaitFor("UIRationCenter");
    PlayFor(0.6);
    EXPECT_EQ(Player.Text("UIRationCenter", "DayDes"), lasts);
    // Only the part up to the slash is compared; the figure after it is left open.
    EXPECT_THAT(Player.Text("UIRationCenter", "LastItem/ProgressTxt"),
                testing::StartsWith(base::Concat(Owned(Asset::RssIDFood), "/")));
    // Nobody cooks at the hall yet, which has one place.
    EXPECT_EQ(Player.Text("UIRationCenter", "Allot/WorkerNumTxt"), "<color=#8de92a>0</color>/1");
    // The camera holds on the city hall while the window is open.
    EXPECT_EQ(Camera().CurrentModeType(), CameraModeType::Frozen);
    Screenshot("ration-centre");

    Player.Tap("UIRationCenter", "windowRoot/Body/contentBg/content/ThreeItem/Menu/menuBtn");
    Player.WaitFor("UIPopMenuSelect");
    PlayFor(0.6);
    EXPECT_EQ(Player.Text("UIPopMenuSelect", "DayText"), lasts);
    const base::Ref<engine::Node> list = Player.Find("UIPopMenuSelect", "FoodList/Viewport/Content");
    EXPECT_EQ(static_cast<int>(TextsOf(list, "FoodNameText").size()), menus);
    int checked = 0;
    for (int i = 0; i < list->ChildCount(); ++i) {
        const base::Ref<engine::Node> mark = Below(list->GetChild(i), "Checked");
        // The mark is tested for null before its flag is read, since a child of the list may have
        // no such node.
        if (list->GetChild(i)->ActiveSelf() && mark && mark->ActiveSelf()) {
            ++checked;
        }
    }
    // Exactly one active row may carry the mark: none and two both fail.
    EXPECT_EQ(checked, 1);
    Screenshot("ration-menus");
    Close("UIPopMenuSelect");

    // A batch of the cook's costs its meat, out of what the city holds.
    Player.Tap("UIRationCenter", "windowRoot/Body/contentBg/content/ThreeItem/LastItem/SurBtn");
    Player.WaitFor("UIPopCook");
    PlayFor(0.6);
    Player.Tap("UIPopCook", "FoodSlider/BtnAdd");
    PlayFor(0.2);
    // Stays 0 if the cook's cost lists no meat, and the window would then have to show 0 before
    // the slash.
    int64_t meatOfABatch = 0;
    OnCity([&](sandbox::City& city) {
        for (const XCfg::AssetCost& cost : city.Set<XCfg::ConstCity>().CookFoodCost()) {
            if (cost.Id == Asset::RssIDMeat) {
                meatOfABatch = cost.Val;
            }
        }
    });
    EXPECT_EQ(Player.Text("UIPopCook", "Rss/Rss1Text"), base::Concat(meatOfABatch, "/", Owned(Asset::RssIDMeat)));
    Screenshot("ration-cook");
    Close("UIPopCook");
    Close("UIRationCenter");
    // The camera was frozen while the ration centre was open, so closing it must hand the camera
    // back to the city map. This is polled because the change need not come in the same frame as
    // the close.
    PlayUntil([] { return Camera().CurrentModeType() == CameraModeType::CityMap; }, 10);
}

TEST_F(ManagementPlay, TheDetailsOfTheHutTheHallAndTheTowerNameTheBuildingAndHaveAHeadingOverEveryColumn)
{
    constexpr int32_t kHarpoonTower = 111819;
    OnCityFounded = [](sandbox::City& city) {
        city.Buildings.push_back({.Id = city.NewId(), .Kind = kHarpoonTower, .Place = {48, 48}});
    };
    Boot();
    PlayUntil([] { return IsInCity(); }, 120);
    const std::pair<int32_t, const char*> buildings[] = {{XCfg::BuildingIDType::BuildingHut, "LC_BUILDING_HUT"},
                                                         {XCfg::BuildingIDType::CityHall, "LC_CITY_HALL"},
                                                         {kHarpoonTower, "LC_HARPOON_TOWER"}};
    for (const auto& [kind, name] : buildings) {
        SCOPED_TRACE(name);
        // Being in the city does not yet mean that this building stands in the scene. The first
        // half of the condition keeps the second from reading a building that is not there yet.
        PlayUntil([kind] { return Building(kind) && Building(kind)->SceneObject(); }, 30);
        TapRing(kind, XCfg::BuildingBtnType::BtnDetail);
        Player.WaitFor("UIBuildingDetails");
        PlayFor(0.5);
        EXPECT_THAT(Player.Text("UIBuildingDetails", "TextDesc"), testing::HasSubstr(QEL::LocalizationMgr::Get(name)));
        const std::vector<std::vector<std::string>> table =
            QEL::UI::WndMgr::Get<Q7::ScriptGame::UIBuildingDetails>()->TableTexts();
        // A heading and at least one row under it. Being an assertion, it also stops the test
        // before front() is called on an empty table.
        ASSERT_GE(table.size(), 2U);
        for (const std::vector<std::string>& row : table) {
            // The first row sets the width: under a heading of 4 texts, a row of 5 means a column
            // without a heading.
            EXPECT_EQ(row.size(), table.front().size()) << testing::PrintToString(row);
        }
        Screenshot(base::Concat("building-details-", kind));
        Player.Tap("UIBuildingDetails", "windowRoot/Body/titleBg/CloseBtn");
        // The next building opens a window of the same name, so without this wait the old one
        // could be taken for the new.
        PlayUntil([this] { return !Player.IsShown("UIBuildingDetails"); }, 10);
        PlayFor(0.5);
    }
}

TEST_F(ManagementPlay, TheHudsFoodBarOpensTheInventoryOfTheCitysResourcesAndItsSafeAmounts)
{
    // The first chapter's reward opens the food bar.
    OnCityFounded = [](sandbox::City& city) {
        city.Count(city.Set<XCfg::TraceName>().TraceChapterFinishMatch(), 1, 1);
        city.Journey.Chapter = 2;
    };
    EnterCity();
    Player.Tap("UIHud", "RssFood/RssProgress/Background");
    Player.WaitFor("UIRssInventory");
    PlayFor(0.6);
    const auto window = QEL::UI::WndMgr::Get<Q7::ScriptGame::UIRssInventory>();
    std::vector<int64_t> listed;
    std::vector<std::string> expected;
    OnCity([&](sandbox::City& city) {
        for (const auto& row : city.Rows<XCfg::Rss>().All()) {
            // The table's flag alone decides, not the amount, so a shown resource of which the
            // city has none is still expected, with a count of zero.
            if (row->ResourceShow) {
                listed.push_back(row->Id);
                expected.push_back(QEL::Common::FormatNumberThousands(city.AmountOf(row->Id)));
            }
        }
    });
    // With nothing listed, an empty window would pass the comparisons below.
    ASSERT_FALSE(listed.empty());
    std::vector<int64_t> rows;
    std::vector<std::string> counts;
    for (const auto& row : window->Rows()) {
        rows.push_back(row->RssID());
        counts.push_back(row->V->Count->GetText());
    }
    // Vectors compare in order, so the window must list the resources in the order of the config
    // table.
    EXPECT_EQ(rows, listed);
    EXPECT_EQ(counts, expected);
    Screenshot("inventory");

    Player.Tap("UIRssInventory", "windowRoot/Body/contentBg/Area/Title/BtnInfo");
    Player.WaitFor("UIRssInventoryDetail");
    PlayFor(0.6);
    const base::Ref<engine::Node> lines = Player.Find("UIRssInventoryDetail", "contentBg/Rows");
    EXPECT_EQ(TextsOf(lines, "TextSafe"), expected);
    // Each also holds for an empty list; that the window has its rows is shown by the comparison
    // of the safe amounts above.
    EXPECT_THAT(TextsOf(lines, "TextUnsafe"), testing::Each(std::string("0")));
    Screenshot("inventory-detail");
}

TEST_F(ManagementPlay, TheHallsDecreesListEveryDecreeAndItsPublishWindowAndTheMusicShowTheirOwn)
{
    EnterCity();
    TapRing(XCfg::BuildingIDType::CityHall, XCfg::BuildingBtnType::BtnPolicy);
    Player.WaitFor("UICityPolicy");
    PlayFor(0.6);
    const auto list = QEL::UI::WndMgr::Get<Q7::ScriptGame::UICityPolicy>()->V->List;
    std::map<int32_t, base::Ptr<Q7::ScriptGame::PolicyItem>> items;
    for (const auto& shown : list->ShownItems()) {
        // The cast gives null for a list entry whose container is another type, and such entries
        // are left out.
        if (const auto item = shown->LoopListItemContainer.As<Q7::ScriptGame::PolicyItem>()) {
            items[item->PolicyId()] = item;
        }
    }
    // The toast's row is fetched with at(2) below, which would throw if it were not among the
    // shown items.
    ASSERT_TRUE(items.contains(2));
    Screenshot("decrees");
    EXPECT_EQ(Player.OverflowingTexts("UICityPolicy"), std::vector<std::string>{});

    // The toast costs 10 water, as its row says.
    Player.Tap(items.at(2)->V->GoButton);
    Player.WaitFor("UIPolicyPublish");
    PlayFor(0.6);
    std::string name;
    std::string cost;
    OnCity([&](sandbox::City& city) {
        const auto row = city.Rows<XCfg::Policy>().Get(2);
        cost = QEL::Common::FormatNumberThousands(row->Cost.at(0).Val);
    });
    EXPECT_EQ(Player.Text("UIPolicyPublish", "contentBg/Cost/Amount"), cost);
    // The check above would still pass if the table and the window changed together; this one pins
    // the table's figure as well.
    EXPECT_EQ(cost, "10");
    Screenshot("decree-publish");
    Close("UIPolicyPublish");

    // The square's music is the last decree; its switch opens the record player.
    const auto music =
        std::ranges::find_if(items, [](const auto& entry) { return entry.second->V->GoSwitch->ActiveSelf(); });
    // The search goes through the items by ascending policy id and takes the first whose switch is
    // active. Finding none gives end(), which must not be dereferenced below.
    ASSERT_NE(music, items.end());
    Player.Tap(music->second->V->GoSwitch);
    Player.WaitFor("UIPolicyMusic");
    PlayFor(0.6);
    EXPECT_NE(Player.Text("UIPolicyMusic", "contentBg/Player/MusicName"), "");
    Screenshot("decree-music");
}

TEST_F(ManagementPlay, TheHallsRingOpensItsUpgradeWithItsCostsAndItsDetailsWithEveryLevel)
{
    EnterCity();
    TapRing(XCfg::BuildingIDType::CityHall, XCfg::BuildingBtnType::BtnUpgrade);
    Player.WaitFor("UIBuildingUpgrade");
    PlayFor(0.6);
    // Each cost reads what the city holds over what the next level asks.
    std::vector<std::string> costs;
    int levels = 0;
    OnCity([&](sandbox::City& city) {
        for (const auto& level : city.Rows<XCfg::BuildingLevel>().All()) {
            if (level->BuildingID != XCfg::BuildingIDType::CityHall) {
                continue;
            }
            ++levels;
            // The costs on the level 2 row are what the upgrade to level 2 asks, so the hall is
            // expected to stand at level 1 here.
            if (level->Level == 2) {
                for (const XCfg::AssetCost& cost : level->UpgradeCost) {
                    costs.push_back(QEL::Common::FormatNumberThousands(city.AmountOf(cost.Id)) + "/" +
                                    QEL::Common::FormatNumberThousands(cost.Val));
                }
            }
        }
    });
    // Guards the loop below, which would check nothing if the table gave no costs.
    ASSERT_EQ(costs.size(), 2U);
    const std::vector<std::string> values = TextsOf(Player.Find("UIBuildingUpgrade", "Requirement/Items"), "Value");
    for (const std::string& cost : costs) {
        // Contains leaves the order open, because the building requirement has a value in the same
        // list. Two costs and that one make the three values expected below.
        EXPECT_THAT(values, testing::Contains(cost));
    }
    // The second dwelling level that it needs is wanting too.
    EXPECT_EQ(values.size(), costs.size() + 1);
    Screenshot("building-upgrade");

    Player.Tap("UIBuildingUpgrade", "titleBg/BtnInfo");
    Player.WaitFor("UIBuildingDetails");
    PlayFor(0.6);
    const base::Ref<engine::Node> rows = Player.Find("UIBuildingDetails", "Table/Rows");
    int shownLevels = 0;
    for (int i = 0; i < rows->ChildCount(); ++i) {
        // Inactive children stay in the node's child list, so only active ones count as levels
        // shown.
        shownLevels += rows->GetChild(i)->ActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(shownLevels, levels);
    Screenshot("building-details");
}

} // namespace
} // namespace test
