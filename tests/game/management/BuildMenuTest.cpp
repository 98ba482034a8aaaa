/*
 * Opens the build menu over a small fake city and checks which kinds each tab offers, in what
 * order, and how a panel shows price, count and the reason for a lock. Resources and buildings are
 * set up before the menu is opened, and the tests then read the panels' bound views or tap them
 * like a player. Red points are followed from a single kind up to its tab and through the closing
 * of the window.
 */
#include "ManagementWindowTest.h"

#include "config/tables/assets.h"
#include "config/tables/buildings.h"
#include "core/module/ModuleMgr.h"
#include "engine/scene/Node.h"
#include "game/kit/redpoint/RedPointMgr.h"
#include "game/kit/redpoint/RedPointUnit.h"
#include "game/management/building/UICreateBuilding.h"
#include "game/management/building/UICreateBuildingContainer.h"
#include "ui/UIHelper.h"

#include <gmock/gmock.h>

namespace Q7::ScriptGame {
namespace {

using testing::ElementsAre;
using XCfg::BuildingIDType;
using XCfg::RssIDType;

constexpr std::int32_t kHarpoonTower = 111819;

class BuildMenu : public ManagementWindowTest
{
protected:
    void SetUp() override
    {
        ManagementWindowTest::SetUp();
        // The red point manager is a shared singleton, so it is registered for each test and taken
        // out again before the base fixture is torn down.
        ModuleMgr::I().Register(RedPointMgr::I());
        // The hall at level 1 sets what is unlocked, and the one dwelling is the 1 in the cabin's
        // "1/4".
        City.Add(1, BuildingIDType::CityHall, 1);
        City.Add(2, BuildingIDType::BuildingHut, 1);
        City.Add(3, BuildingIDType::Dwelling, 1);
    }

    void TearDown() override
    {
        ModuleMgr::I().UnRegister(RedPointMgr::I());
        ManagementWindowTest::TearDown();
    }

    // Keeps the order of the panels, so that comparing the ids checks the sorting too.
    static std::vector<std::int32_t> Ids(const std::vector<Ptr<UICreateBuildingContainer>>& panels)
    {
        std::vector<std::int32_t> ids;
        for (const Ptr<UICreateBuildingContainer>& panel : panels) {
            ids.push_back(panel->BuildingCfgID());
        }
        return ids;
    }

    // The result refers to an element of the given vector, so it holds only as long as that vector
    // lives unchanged. A missing kind throws, since there would be nothing to refer to.
    static const Ptr<UICreateBuildingContainer>& Panel(const std::vector<Ptr<UICreateBuildingContainer>>& panels,
                                                       std::int32_t id)
    {
        for (const Ptr<UICreateBuildingContainer>& panel : panels) {
            if (panel->BuildingCfgID() == id) {
                return panel;
            }
        }
        throw std::runtime_error("no panel of that kind");
    }

    /// The amounts of the panel's price, in the order of its chips.
    static std::vector<std::string> Costs(const Ptr<UICreateBuildingContainer>& panel)
    {
        std::vector<std::string> costs;
        const Ref<Node> chip = panel->V->GoCostAsset;
        for (const Ptr<Node>& node : chip->Parent()->Children()) {
            // The bound chip sits among its own siblings but is no part of the price, and neither
            // are inactive nodes, so both are passed over.
            if (node.Get() != chip.Get() && node->ActiveSelf()) {
                costs.push_back(UIHelper::GetComponent<QELText>(node, "num")->GetText());
            }
        }
        return costs;
    }
};

TEST_F(BuildMenu, TheTabsListTheKindsThatMayBeBuiltFirstAndSayWhyTheOthersMayNot)
{
    // Enough for everything but the storehouse, whose iron is missing.
    Own({{RssIDType::RssIDWood, 400}, {RssIDType::RssIDPlastic, 80}, {RssIDType::RssIDWater, 30}});
    // Four gardens reach the limit at this hall level, which is why the panel below is locked with
    // the text about building no more.
    City.Add(4, BuildingIDType::Decoration221, 1);
    City.Add(5, BuildingIDType::Decoration221, 1);
    City.Add(6, BuildingIDType::Decoration221, 1);
    City.Add(7, BuildingIDType::Decoration221, 1);
    const Ptr<UICreateBuilding> menu = Open<UICreateBuilding>();

    // Unaffordable kinds stay among the open ones, in the shop's order.
    EXPECT_THAT(Ids(menu->EconomyBuildings()),
                ElementsAre(BuildingIDType::Dwelling, BuildingIDType::WaterHut, BuildingIDType::Warehouse));
    EXPECT_THAT(Ids(menu->MilitaryBuildings()), ElementsAre(kHarpoonTower));
    EXPECT_THAT(Ids(menu->DecorationBuildings()), ElementsAre(BuildingIDType::Decoration221));

    const Ptr<UICreateBuildingContainer>& cabin = Panel(menu->EconomyBuildings(), BuildingIDType::Dwelling);
    EXPECT_EQ(cabin->V->BuildingName->GetText(), "Cabin");
    EXPECT_EQ(cabin->V->BuildTime->GetText(), "00:00:20");
    EXPECT_THAT(Costs(cabin), ElementsAre("50"));
    // Four of the six cabins need no larger hall; the city has one.
    EXPECT_EQ(cabin->V->BuildCount->GetText(), "1/4");
    // The switch tells whether the kind may be built at all, not whether it can be paid for.
    EXPECT_TRUE(cabin->V->SwitchButton->IsOn());
    EXPECT_FALSE(cabin->V->UnlockDesc->GetNode()->ActiveSelf());
    // The panel's root is bound three times over: as itself, as the switch and as the tap.
    EXPECT_EQ(Ref<Node>(cabin->V->GoContainerRoot), cabin->Root());
    EXPECT_EQ(cabin->V->SwitchButton->GetNode(), cabin->Root());

    const Ptr<UICreateBuildingContainer>& store = Panel(menu->EconomyBuildings(), BuildingIDType::Warehouse);
    // The storehouse is on although its 10 iron are missing, because price does not lock a panel.
    EXPECT_TRUE(store->V->SwitchButton->IsOn());
    EXPECT_THAT(Costs(store), ElementsAre("100", "10"));

    const Ptr<UICreateBuildingContainer>& tower = Panel(menu->MilitaryBuildings(), kHarpoonTower);
    // Here the city hall is too low, so the panel is off and names the level it needs. The price
    // is shown even so.
    EXPECT_FALSE(tower->V->SwitchButton->IsOn());
    EXPECT_EQ(tower->V->UnlockDesc->GetText(), "Needs the Harbour Hall at level 2");
    EXPECT_THAT(Costs(tower), ElementsAre("150", "30"));

    const Ptr<UICreateBuildingContainer>& garden = Panel(menu->DecorationBuildings(), BuildingIDType::Decoration221);
    EXPECT_FALSE(garden->V->SwitchButton->IsOn());
    EXPECT_EQ(garden->V->UnlockDesc->GetText(), "You cannot build more of these.");
    Screenshot("management-build-menu");
}

TEST_F(BuildMenu, AKindAtItsLimitComesLastAndAnUnaffordableWheelIsLeftOut)
{
    // This time the iron is there too, so only the number already built can lock the storehouse.
    Own({{RssIDType::RssIDWood, 400}, {RssIDType::RssIDIron, 60}, {RssIDType::RssIDPlastic, 80}});
    // One storehouse is all that a hall at level 1 allows.
    City.Add(8, BuildingIDType::Warehouse, 1);
    const Ptr<UICreateBuilding> menu = Open<UICreateBuilding>();
    EXPECT_THAT(Ids(menu->EconomyBuildings()),
                ElementsAre(BuildingIDType::Dwelling, BuildingIDType::WaterHut, BuildingIDType::Warehouse));
    const Ptr<UICreateBuildingContainer>& store = Panel(menu->EconomyBuildings(), BuildingIDType::Warehouse);
    EXPECT_FALSE(store->V->SwitchButton->IsOn());
    EXPECT_EQ(store->V->UnlockDesc->GetText(), "You cannot build more of these.");
    // The wheel has no build row, so it is never offered.
    EXPECT_EQ(std::ranges::count(Ids(menu->EconomyBuildings()), BuildingIDType::PaddleWheel), 0);

    // A refused tap leaves the menu open and starts nothing.
    Player.Tap(store->Root());
    // The frames give a wrongly accepted tap time to close the window before the check.
    StepFrames(2);
    EXPECT_TRUE(Player.IsShown("UICreateBuilding"));
}

TEST_F(BuildMenu, TabsSwitchPagesTheirBadgesCountNewKindsAndTheOpenTabIsClearedOnClosing)
{
    Own({{RssIDType::RssIDWood, 400}, {RssIDType::RssIDPlastic, 80}, {RssIDType::RssIDWater, 30}});
    // The path ends in the tab and the kind, so each kind has a red point of its own below that of
    // its tab.
    const std::string towerPath = Format("{0}/{1}", "Root/Building/Military", kHarpoonTower);
    const std::string gardenPath = Format("{0}/{1}", "Root/Building/Decoration", BuildingIDType::Decoration221);
    RedPointMgr::I().ChangeValue(towerPath, 1);
    RedPointMgr::I().ChangeValue(gardenPath, 1);
    const Ptr<UICreateBuilding> menu = Open<UICreateBuilding>();
    StepFrames(25);
    // The menu opens on the economy tab, and only that tab's page is active.
    EXPECT_EQ(menu->CurrentSwitch(), Ref<QELSwitchButton>(menu->V->EconomySwitchButton));
    EXPECT_TRUE(menu->V->EconomyNode->ActiveInHierarchy());
    EXPECT_FALSE(menu->V->MilitaryNode->ActiveInHierarchy());
    // The value was set on the tower alone; the tab's badge shows it as the sum of what lies
    // below.
    EXPECT_EQ(menu->V->MilitaryRedPoint->m_RedPointText->GetText(), "1");
    EXPECT_TRUE(Panel(menu->MilitaryBuildings(), kHarpoonTower)->RedPoint()->IsShow());
    // Only the open tab answers a guide's question.
    EXPECT_FALSE(menu->TryGetFocusListItemById("", kHarpoonTower));
    EXPECT_TRUE(menu->TryGetFocusListItemById("", BuildingIDType::WaterHut));

    // Moving to the military tab turns the pages round, and the tower that could not be found
    // before now can be.
    Player.Tap(menu->V->MilitarySwitchButton->GetNode());
    StepFrames(2);
    EXPECT_EQ(menu->CurrentSwitch(), Ref<QELSwitchButton>(menu->V->MilitarySwitchButton));
    EXPECT_TRUE(menu->V->MilitaryNode->ActiveInHierarchy());
    EXPECT_FALSE(menu->V->EconomyNode->ActiveInHierarchy());
    EXPECT_TRUE(menu->TryGetFocusListItemById("", kHarpoonTower));
    Screenshot("management-build-menu-military");

    // Closing clears the badges of the tab that was looked at last, and no other.
    Player.Tap("UICreateBuilding", "titleBg/CloseBtn");
    StepFrames(2);
    EXPECT_FALSE(Player.IsShown("UICreateBuilding"));
    // The military tab was open last, so the tower's red point is cleared. The decoration tab was
    // never opened, and the garden keeps its 1.
    EXPECT_EQ(RedPointMgr::I().GetValue(towerPath), 0);
    EXPECT_EQ(RedPointMgr::I().GetValue(gardenPath), 1);
}

} // namespace
} // namespace Q7::ScriptGame
