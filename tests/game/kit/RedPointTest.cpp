/*
 * Checks the shared tree of counts behind the red badges, and the units that draw those counts as
 * dots or numbers. A changed leaf tells its bound listeners at once, while the nodes above it are
 * recounted one level in each dirty pass. So a test changes a leaf, calls Pass once for each level
 * it wants to reach, and then reads values or marks. The tree is a single shared object that the
 * fixture starts before each test and stops after it; a test that stops it midway starts it again
 * before it ends.
 */
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "game/kit/redpoint/RedPointMgr.h"
#include "game/kit/redpoint/RedPointUnit.h"
#include "support/core/CoreTest.h"
#include "ui/RegisterTypes.h"
#include "ui/widgets/buttons/QELSwitchButton.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Q7::ScriptGame {
namespace {

class RedPoints : public test::CoreTest
{
protected:
    void SetUp() override { Tree().Init(); }

    void TearDown() override
    {
        // The tree stops first, while whatever the base class tears down still stands.
        Tree().DeInit();
        CoreTest::TearDown();
    }

    static RedPointMgr& Tree() { return RedPointMgr::I(); }

    /// Runs one dirty pass.
    static void Pass()
    {
        // Dirty nodes are worked off once in DIRTY_UPDATE_INTERVAL_FRAME updates, so this many
        // calls in a row hold one pass wherever the count of frames stood.
        for (int frame = 0; frame < RedPointMgr::DIRTY_UPDATE_INTERVAL_FRAME; ++frame) {
            Tree().Update(0.02f);
        }
    }

    /// A badge of one kind on a node of its own, with a dot and a number.
    Ref<RedPointUnit> Badge(const std::string& path, RedPointType type)
    {
        const Ref<Node> node = Node::Create("Badge");
        const Ref<RedPointUnit> unit = node->AddComponent<RedPointUnit>();
        // The images and texts are set before SetRedPointPath, because binding already puts the
        // unit in its first state: a fresh badge shows no dot and no number.
        unit->m_RedPointRedImg = Node::Create("Dot", node)->AddComponent<QELImage>();
        // The text gets a parent of its own, since the unit hides a number by scaling the text's
        // parent, not the text.
        unit->m_RedPointText = Node::Create("Text", Node::Create("Count", node))->AddComponent<QELText>();
        unit->SetRedPointPath(path, type);
        return unit;
    }

    static bool DotShown(const Ref<RedPointUnit>& unit)
    {
        // A mark is hidden by a scale of 0 and shown by a scale of 1; its node stays active, so
        // ActiveSelf would tell nothing here.
        return unit->m_RedPointRedImg->GetNode()->LocalScale().x == 1;
    }
};

TEST(RangeStrings, ASliceHashesItsUtf16UnitsAndEqualsBySliceAlone)
{
    // The offsets are bytes of the UTF-8 source and both ends are included. The Chinese character
    // of the third case fills bytes 5 to 7 but counts as one unit, 0x82b1, which is 33457.
    struct Case
    {
        std::string source;
        int start, end;
        std::int32_t hash;
    };
    // h = h * 31 + each UTF-16 unit: a character outside the basic plane counts as its two surrogates.
    for (const Case& c : std::vector<Case>{{"Root/Quest", 5, 9, 78391490},
                                           {"Root/Quest", 0, 3, 2553090},
                                           {"Root/\u82b1", 5, 7, 33457},
                                           {"Root/a\U0001F600", 5, 9, 1866116}}) {
        SCOPED_TRACE(c.source);
        // For "Root" the steps are 82, then 82 * 31 + 111 = 2653, then 82354, then 2553090.
        EXPECT_EQ(RangeString(c.source, c.start, c.end).GetHashCode(), c.hash);
    }
    // As the end is included, an empty slice is written with an end one below its start. Its hash
    // is the starting value, 0.
    EXPECT_EQ(RangeString("", 0, -1).GetHashCode(), 0);
    EXPECT_EQ(RangeString("Root/Quest", 5, 9), RangeString("Quest", 0, 4));
    EXPECT_FALSE(RangeString("Root/Quest", 5, 9) == RangeString("Root/Quest", 0, 3));
    EXPECT_FALSE(RangeString("", 0, -1) == RangeString("Quest", 0, 4));
}

TEST_F(RedPoints, MalformedPathsAreRefusedWithTheirReason)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", "路径不合法，不能为空"},
        {"Root/Quest/", "路径不合法，不能以路径分隔符结尾：Root/Quest/"},
        {"/", "路径不合法，不能以路径分隔符结尾：/"},
        {"/Root", "路径不合法，不能存在连续的路径分隔符或以路径分隔符开头：/Root"},
        {"Root//Quest", "路径不合法，不能存在连续的路径分隔符或以路径分隔符开头：Root//Quest"},
    };
    for (const auto& [path, message] : cases) {
        try {
            // A lookup creates the node when it is absent, so the path has to be checked before
            // anything is added to the tree. "/" breaks two rules at once and is reported for its
            // ending, which means that the ending is tested first.
            Tree().GetRedPointNode(path);
            ADD_FAILURE() << path << " was accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
}

TEST_F(RedPoints, AValueClimbsOneLevelForEachPass)
{
    const std::string leaf = std::string(RedPointNodeNameDef::CreateBuindingTag_Decoration) + "/111802";
    std::vector<int> seen;
    Tree().BindRedPoint(leaf, RedPointType::RED,
                        {nullptr, [&](const std::string&, int value, RedPointType) { seen.push_back(value); }});
    Tree().ChangeValue(leaf, 1);
    // Only the change is recorded: binding to a node does not report its current value.
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_EQ(Tree().GetRedPointNode(leaf)->FullPath(), leaf);

    EXPECT_EQ(Tree().GetValue(RedPointNodeNameDef::CreateBuindingTag_Decoration), 0);
    // The first pass brings the 1 from the leaf to the tag above it, the second from there to
    // HudBuilding.
    Pass();
    EXPECT_EQ(Tree().GetValue(RedPointNodeNameDef::CreateBuindingTag_Decoration), 1);
    EXPECT_EQ(Tree().GetValue(RedPointNodeNameDef::HudBuilding), 0);
    Pass();
    EXPECT_EQ(Tree().GetValue(RedPointNodeNameDef::HudBuilding), 1);
    Pass();
    // The node named "Root" does not sum its children by itself.
    EXPECT_EQ(Tree().GetValue("Root"), 0);

    // Setting the value a node already has is no change, so the listener is not called a second
    // time.
    Tree().ChangeValue(leaf, 1);
    EXPECT_EQ(seen, std::vector<int>{1});
}

TEST_F(RedPoints, ANodeThatGainsChildrenCountsOnlyTheirSumAndItsNewShare)
{
    // The 5 is set while the node is still a leaf. Once it has a child, the recount takes the
    // children's sum alone, so the 5 is lost and the child's 2 remains.
    Tree().ChangeValue("Root/Quest", 5);
    Tree().ChangeValue("Root/Quest/Daily", 2);
    Pass();
    EXPECT_EQ(Tree().GetValue("Root/Quest"), 2);

    // On a node with children the value is added to their sum, without waiting for a pass: 2 + 3 =
    // 5.
    Tree().ChangeValue("Root/Quest", 3);
    EXPECT_EQ(Tree().GetValue("Root/Quest"), 5);

    // Clearing reaches down through the children at once, but the node's own count falls only with
    // the next pass.
    Tree().ClearNode("Root/Quest");
    EXPECT_EQ(Tree().GetValue("Root/Quest/Daily"), 0);
    Pass();
    EXPECT_EQ(Tree().GetValue("Root/Quest"), 0);
}

TEST_F(RedPoints, BadgesShowTheirKindOfMark)
{
    const Ref<RedPointUnit> dot = Badge("Root/Exploration/Storing/1", RedPointType::RED);
    const Ref<RedPointUnit> number = Badge("Root/Exploration/Storing/2", RedPointType::NUMBER);
    EXPECT_FALSE(DotShown(dot));
    EXPECT_EQ(number->m_RedPointText->GetNode()->Parent()->LocalScale().x, 0);

    Tree().ChangeValue("Root/Exploration/Storing/1", 1);
    Tree().ChangeValue("Root/Exploration/Storing/2", 12);
    EXPECT_TRUE(DotShown(dot));
    EXPECT_EQ(number->m_RedPointText->GetText(), "12");
    EXPECT_EQ(number->m_RedPointText->GetNode()->Parent()->LocalScale().x, 1);

    // Hiding a badge by hand leaves the count in the tree alone. The value drops to 0 while the
    // badge is hidden, and showing it again must write an empty text, neither the old "12" nor a
    // "0".
    number->SetRedPointShow(false);
    EXPECT_EQ(number->m_RedPointText->GetNode()->Parent()->LocalScale().x, 0);
    Tree().ChangeValue("Root/Exploration/Storing/2", 0);
    number->SetRedPointShow(true);
    EXPECT_EQ(number->m_RedPointText->GetText(), "");
}

TEST_F(RedPoints, ATabsBadgeHidesWhileItsTabIsOnAndClearsWhenItIsLeft)
{
    const Ref<Node> node = Node::Create("Tab");
    const Ref<QELSwitchButton> tab = node->AddComponent<QELSwitchButton>();
    const Ref<RedPointUnit> unit = node->AddComponent<RedPointUnit>();
    unit->m_RedPointRedImg = Node::Create("Dot", node)->AddComponent<QELImage>();
    // The tab and its flag are set before the path is bound, like the images of an ordinary badge.
    unit->m_IsTabRedPoint = true;
    unit->m_IsTabSwtichBtn = tab;
    unit->SetRedPointPath("Root/Building/Military", RedPointType::RED);
    Tree().ChangeValue("Root/Building/Military/111830", 1);
    Pass();
    EXPECT_TRUE(DotShown(unit));

    // Switching the tab on only hides the dot. Switching it off clears the counts under the bound
    // path, so the child reads 0 at once and the parent after a pass.
    tab->OnValueChanged(false, true);
    EXPECT_FALSE(DotShown(unit));
    tab->OnValueChanged(true, false);
    EXPECT_EQ(Tree().GetValue("Root/Building/Military/111830"), 0);
    Pass();
    EXPECT_EQ(Tree().GetValue("Root/Building/Military"), 0);
    EXPECT_FALSE(DotShown(unit));
    // Clearing is not lasting: a new count under the same path lights the dot again.
    Tree().ChangeValue("Root/Building/Military/111830", 2);
    Pass();
    EXPECT_TRUE(DotShown(unit));
}

TEST_F(RedPoints, ADestroyedBadgeUnbindsOnlyItself)
{
    const std::string path = "Root/Building/Economics/111803";
    const Ref<RedPointUnit> first = Badge(path, RedPointType::RED);
    const Ref<RedPointUnit> second = Badge(path, RedPointType::RED);
    EXPECT_EQ(Tree().GetRedPointNode(path)->BoundCount(), 2);

    // Destroying the node unbinds its unit. The count has to fall by one, not to zero, because the
    // second badge listens on the same path.
    DestroyImmediate(first->GetNode());
    EXPECT_EQ(Tree().GetRedPointNode(path)->BoundCount(), 1);
    Tree().ChangeValue(path, 1);
    EXPECT_TRUE(DotShown(second));
}

TEST_F(RedPoints, ARebadgedUnitLeavesTheNodeItIsBoundToWhenDestroyed)
{
    const Ref<RedPointUnit> unit = Badge("Root/Quest/1", RedPointType::RED);
    // The unit has to remember the new path, since its destruction later unbinds from there and
    // not from the path it was first given.
    unit->ReBindRedPoint("Root/Quest/1", "Root/Quest/2");
    EXPECT_EQ(Tree().GetRedPointNode("Root/Quest/1")->BoundCount(), 0);
    EXPECT_EQ(Tree().GetRedPointNode("Root/Quest/2")->BoundCount(), 1);
    Tree().ChangeValue("Root/Quest/2", 1);
    EXPECT_TRUE(DotShown(unit));

    DestroyImmediate(unit->GetNode());
    EXPECT_EQ(Tree().GetRedPointNode("Root/Quest/2")->BoundCount(), 0);
}

TEST_F(RedPoints, ABadgeDestroyedAfterALogOutTouchesNoTree)
{
    const Ref<RedPointUnit> unit = Badge("Root/Quest/1", RedPointType::RED);
    // The unit still believes it is bound when the tree goes, so its destruction has to cope with
    // there being no tree.
    Tree().DeInit();
    DestroyImmediate(unit->GetNode());
    Tree().Init();
    EXPECT_EQ(Tree().GetRedPointNode("Root/Quest/1")->BoundCount(), 0);
}

// A window that comes in late, after the run that asked for it has ended (a failed start, a log-out, a restart), shows
// its badges while there is no tree: they show no mark and touch nothing, where they threw from the window's steps.
TEST_F(RedPoints, BadgesShownWhileThereIsNoTreeShowNoMarkAndTouchNothing)
{
    Tree().DeInit();
    // Declared outside the macro, whose statement runs in a block of its own.
    Ref<RedPointUnit> unit;
    ASSERT_NO_THROW(unit = Badge("Root/Quest/1", RedPointType::RED));
    EXPECT_FALSE(DotShown(unit));
    EXPECT_NO_THROW(Tree().ChangeValue("Root/Quest/1", 1));
    // A change made while there is no tree is dropped, not kept for the next one.
    EXPECT_EQ(Tree().GetValue("Root/Quest/1"), 0);
    EXPECT_NO_THROW(unit->SetRedPointValue(2));
    EXPECT_FALSE(DotShown(unit));
    EXPECT_NO_THROW(DestroyImmediate(unit->GetNode()));

    // Once the next run has a tree, a new badge of the path shows its mark.
    Tree().Init();
    const Ref<RedPointUnit> next = Badge("Root/Quest/1", RedPointType::RED);
    Tree().ChangeValue("Root/Quest/1", 1);
    Pass();
    EXPECT_TRUE(DotShown(next));
}

TEST_F(RedPoints, ANodeWithoutAFunctionCannotBeRecomputed)
{
    // The expected error is announced before the call that logs it.
    test::ExpectError("红点运算单元:Root/Quest/9未绑定有效计算方法!");
    Tree().GetRedPointNode("Root/Quest/9")->MarkDirty();
    int count = 4;
    // The function reads count through a reference, so the node must not be recomputed after this
    // test; it is removed below, before count goes out of scope.
    Tree().GetRedPointNode("Root/Quest/9")->SetCalculateFunc([&] { return count; });
    Tree().GetRedPointNode("Root/Quest/9")->MarkDirty();
    EXPECT_EQ(Tree().GetValue("Root/Quest/9"), 4);
    // The result tells whether a node was there to remove, so the second call returns false.
    EXPECT_TRUE(Tree().RemoveTreeNode("Root/Quest/9"));
    EXPECT_FALSE(Tree().RemoveTreeNode("Root/Quest/9"));
}

} // namespace
} // namespace Q7::ScriptGame
