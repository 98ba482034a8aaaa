/*
 * Exercises the shared UI helpers on a real node tree: coloured amounts, quality sprites, the item
 * cell and the pooled list container. The fixture bakes an ItemCell prefab from the text below and
 * gives the player 120 wood, and the cell tests load that prefab and read back what its widgets
 * show. The list test needs no prefab, since it makes its own bare nodes.
 */
#include "config/tables/assets.h"
#include "config/tables/common.h"
#include "core/resource/ResourceMgr.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/RegisterTypes.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/kit/helpers/ListContainer.h"
#include "game/kit/helpers/UIHelperEx.h"
#include "game/kit/helpers/UIItemComponent.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/asset.h"
#include "support/game/OwnedAssets.h"
#include "support/ui/WindowTest.h"
#include "tablebaker/TableStep.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"

namespace Q7::ScriptGame {
namespace {

// The UIItemComponent line ties the component's fields to child nodes by path, so renaming a child
// means changing its path there too. The root's 145 by 144 is the size that the resizing test
// halves.
constexpr const char* kContent = R"(
template ItemCell:
  size: [145, 144]
  UIItemComponent: {QualityBg: Frame, Icon: Icon, MagnitudeBg: Sub, Magnitude: Sub/Text, Count: Count}
  /Frame: {size: 120, QELImage: {}}
  /Icon: {size: 80, QELImage: {}}
  /Sub: {size: [160, 38], QELImage: {}, /Text: {QELText: {}}}
  /Count: {size: [125, 48], QELText: {}}
)";

class Helpers : public test::WindowTest
{
protected:
    void SetUp() override
    {
        // The types are registered first because the template names UIItemComponent.
        RegisterTypes();
        StartUi(kContent, {"kit", "design", "config"},
                [](baker::Baker& baker) { baker.AddStep(std::make_unique<baker::TableStep>()); });
        PlayerAssetMgr::I().Init();
        test::OwnAssets({{XCfg::RssIDType::RssIDWood, 120}});
    }

    void TearDown() override
    {
        PlayerAssetMgr::I().DeInit();
        WindowTest::TearDown();
    }

    Ref<UIItemComponent> Cell()
    {
        return ResourceMgr::LoadGameObject("Assets/Q7/Res/UI/ItemCell.prefab")->GetComponent<UIItemComponent>();
    }
};

TEST_F(Helpers, AmountsTooHighForThePlayerAreRed)
{
    // Owning exactly the amount is enough, so 120 stays plain and 121 turns red. A text given by
    // the caller is shown in place of the number, but the colour still follows the amount.
    EXPECT_EQ(UIHelperEx::ColoredAssetNumString(XCfg::RssIDType::RssIDWood, 120), "120");
    EXPECT_EQ(UIHelperEx::ColoredAssetNumString(XCfg::RssIDType::RssIDWood, 121), "<color=#ff5e43>121</color>");
    EXPECT_EQ(UIHelperEx::ColoredAssetNumString(XCfg::ItemIDType::PaddleWheel1, 1, "x1"), "<color=#ff5e43>x1</color>");
}

TEST_F(Helpers, QualitiesHaveSquareAndRoundFrames)
{
    const XCfg::CommonQuality& common = XCfg::CommonQuality::I();
    EXPECT_EQ(UIHelperEx::SquareQualitySprite().at(common.Common()),
              UIHelperEx::SquareQualitySprite().at(common.Uncommon()));
    EXPECT_EQ(UIHelperEx::QualityCircleSprite().at(common.Uncommon()),
              UIHelperEx::ItemCircleSprite().at(XCfg::ItemQulity::I().Green()));
    EXPECT_TRUE(UIHelperEx::GetQualityIcon(XCfg::ItemQulity::I().Orange(), true));
    // A number that is no quality yields no sprite.
    EXPECT_FALSE(UIHelperEx::GetQualityIcon(99, false));
}

TEST_F(Helpers, AnItemCellShowsItsCountAndOnlyAnItemsSubtitle)
{
    const Ref<UIItemComponent> cell = Cell();
    cell->SetItem(XCfg::ItemIDType::PaddleWheel1, 1234, {}, false);
    EXPECT_EQ(cell->m_Count->GetText(), "1,234");
    EXPECT_FALSE(cell->m_MagnitudeBg->GetNode()->ActiveSelf());
    EXPECT_TRUE(cell->m_Icon->GetSprite());
    // The frame loads as the frames go by.
    PumpUntil([&] { return static_cast<bool>(cell->m_QualityBg->GetSprite()); });

    // A count of 0 is shown as an empty text, not as "0".
    cell->SetItem(XCfg::RssIDType::RssIDWood, 0, {}, false);
    EXPECT_EQ(cell->m_Count->GetText(), "");
    EXPECT_FALSE(cell->m_MagnitudeBg->GetNode()->ActiveSelf());

    // An id without a row is reported, yet the cell still takes over the count and the id.
    test::ExpectError("SetItem itemId:11119000 is not exist");
    cell->SetItem(11119000, 2, {}, false);
    EXPECT_EQ(cell->m_Count->GetText(), "2");
    EXPECT_EQ(cell->CurItemCfgId(), 11119000);
}

TEST_F(Helpers, ResizingACellStartsFromItsFirstLayout)
{
    const Ref<UIItemComponent> cell = Cell();
    cell->SetItem(XCfg::ItemIDType::PaddleWheel1, 5, {}, false);
    cell->SetItemSize(0.5f);
    const Vector2 once = cell->GetNode()->GetComponent<RectTransform>()->Size();
    const int font = cell->m_Count->FontSize();
    // The scale applies to the first layout and not to the current one: 145 by 144 at 0.5 gives
    // 72.5 by 72 both times, where compounding would give 36.25 by 36. The font size follows the
    // same rule.
    cell->SetItemSize(0.5f);
    EXPECT_TRUE(cell->GetNode()->GetComponent<RectTransform>()->Size() == once);
    EXPECT_TRUE(once == Vector2(72.5f, 72));
    EXPECT_EQ(cell->m_Count->FontSize(), font);
    EXPECT_EQ(font, 18);
}

TEST_F(Helpers, AListContainerHidesWhatItNoLongerNeedsAndReusesIt)
{
    int made = 0;
    std::vector<std::string> shown;
    // Both callbacks capture locals by reference, so those are declared before the list and
    // outlive it.
    ListContainer<std::string> list(
        [&](const std::string&) {
            ++made;
            return Node::Create("Row");
        },
        [&](const std::string& text, const Ref<Node>&, int index) { shown.push_back(Concat(index, text)); });
    const std::vector<std::string> three{"a", "b", "c"};
    const std::vector<std::string> one{"z"};
    list.SetList(&three);
    list.SetList(&one);
    EXPECT_EQ(made, 3);
    // The two spare rows still exist but are hidden, and GetItem answers null for them. Showing
    // three again therefore makes no new node.
    EXPECT_EQ(list.CurShowCount(), 1);
    EXPECT_TRUE(list.GetItem(0));
    EXPECT_FALSE(list.GetItem(1));
    list.SetList(&three);
    EXPECT_EQ(made, 3);
    EXPECT_TRUE(list.GetItem(2));
    // An update runs for each shown row on each SetList, reused or not: 3 + 1 + 3 entries.
    EXPECT_EQ(shown, (std::vector<std::string>{"0a", "1b", "2c", "0z", "0a", "1b", "2c"}));
    list.Destroy();
    EXPECT_FALSE(list.GetItem(0));
    // Its objects are gone, so a refresh has nothing to update.
    list.UpdateCache();
    EXPECT_EQ(shown.size(), 7U);
}

} // namespace
} // namespace Q7::ScriptGame
