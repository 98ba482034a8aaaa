/*
 * Drives the inventory window and its detail window through the window manager and compares the
 * text they show with amounts set through Own. Rows are read in display order, so the expectations
 * check both which resources are listed and their sequence. The second case follows the window's
 * life across closing and opening.
 */
#include "ManagementWindowTest.h"

#include "config/tables/assets.h"
#include "engine/scene/Node.h"
#include "game/management/inventory/UIRssInventory.h"
#include "game/management/inventory/UIRssInventoryContainer.h"
#include "ui/UIHelper.h"

#include <gmock/gmock.h>

namespace Q7::ScriptGame {
namespace {

using testing::ElementsAre;
using XCfg::RssIDType;

class Inventory : public ManagementWindowTest
{};

TEST_F(Inventory, EachListedResourceShowsWhatThePlayerOwnsAndDiamondsStayOut)
{
    // Diamonds get an amount above zero, so their absence below comes from being left out and not
    // from having none. Iron is not named here and still has a row, which reads "0".
    Own({{RssIDType::RssIDWood, 1250}, {RssIDType::RssIDFood, 40}, {RssIDType::RssIDDiamond, 9}});
    const Ptr<UIRssInventory> window = Open<UIRssInventory>();
    std::vector<std::int64_t> ids;
    std::vector<std::string> counts;
    for (const Ptr<UIRssInventoryContainer>& row : window->Rows()) {
        ids.push_back(row->RssID());
        counts.push_back(row->V->Count->GetText());
    }
    EXPECT_THAT(ids,
                ElementsAre(RssIDType::RssIDWood, RssIDType::RssIDIron, RssIDType::RssIDPlastic, RssIDType::RssIDOil,
                            RssIDType::RssIDFood, RssIDType::RssIDWater, RssIDType::RssIDMeat));
    EXPECT_THAT(counts, ElementsAre("1,250", "0", "0", "0", "40", "0", "0"));
    Screenshot("management-inventory");

    // Opened again while it is open, it shows each resource once.
    Own({{RssIDType::RssIDWood, 1300}});
    WndMgr::Show<UIRssInventory>();
    Step();
    ASSERT_EQ(window->Rows().size(), 7U);
    EXPECT_EQ(window->Rows().front()->V->Count->GetText(), "1,300");

    Player.Tap("UIRssInventory", "BtnInfo");
    Player.WaitFor("UIRssInventoryDetail");
    std::vector<std::string> safe;
    std::vector<std::string> unsafe;
    // The container can hold other children besides the rows, so only active nodes named "Item"
    // are counted.
    for (const Ptr<Node>& row : WndMgr::Get<UIRssInventoryDetail>()->GetChild("Rows")->Children()) {
        if (row->Name == "Item" && row->ActiveSelf()) {
            safe.push_back(UIHelper::GetComponent<QELText>(row, "TextSafe")->GetText());
            unsafe.push_back(UIHelper::GetComponent<QELText>(row, "TextUnsafe")->GetText());
        }
    }
    // Food still reads 40 although the second Own named wood alone: Own changes the amounts it
    // names and leaves the others as they were.
    EXPECT_THAT(safe, ElementsAre("1,300", "0", "0", "0", "40", "0", "0"));
    EXPECT_THAT(unsafe, ElementsAre("0", "0", "0", "0", "0", "0", "0"));
    Screenshot("management-inventory-detail");
}

TEST_F(Inventory, AClosedInventoryIsMadeAnewAtTheNextOpening)
{
    const Ptr<UIRssInventory> first = Open<UIRssInventory>();
    Player.Tap("UIRssInventory", "windowRoot/Body/titleBg/CloseBtn");
    // Closing takes effect over the following frames; the manager is asked for the window after
    // that.
    StepFrames(2);
    EXPECT_FALSE(WndMgr::Get<UIRssInventory>());
    const Ptr<UIRssInventory> second = Open<UIRssInventory>();
    EXPECT_NE(first, second);
    EXPECT_EQ(second->Rows().size(), 7U);
}

} // namespace
} // namespace Q7::ScriptGame
