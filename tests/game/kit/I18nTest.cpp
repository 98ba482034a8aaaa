/*
 * Resolves text keys into localized strings whose placeholders are filled from config rows. The
 * baked policy 7 carries texts with their argument lists, and I18nUtils gets that row along with
 * the text, so an argument can read the row itself or another one named by table and id.
 */
#include "config/tables/buildings.h"
#include "config/tables/policies.h"
#include "game/kit/i18n/I18nUtils.h"
#include "support/config/BakedTables.h"
#include "support/core/CoreTest.h"

namespace Q7::ScriptGame {
namespace {

constexpr const char* kRows = R"(
table Building: {111801: {Name: LC_HALL}}
table Policy:
  7:
    Name: LC_PLAIN
    Desc:
      - LC_DESC
      - - ["AssetCost", "0", "", "", "Cost", "1", "Val", "txt"]
        - ["PlainField", "1", "Building", " 111801 ", "Name", "lc"]
        - ["Condition", "0", "", "", "Condition", "0", "level", "txt"]
        - ["PlainField", "0", "", "", "Cd", "time"]
    EffectTxt:
      - [LC_DESC, [["Nope", "x"], ["PlainList", "0", "", "", "Cost", "5", "txt"], ["txt", "1", "raw"], ["lc", "1", "LC_HALL"]]]
    Cost: {RssIDWood: 50, RssIDIron: 5}
    Condition: "ConditionBuilding(cfgID == 111801, level >= 3) >= 1"
    Cd: 1d1h1m1s
)";

class I18nTexts : public test::CoreTest
{
protected:
    void SetUp() override
    {
        test::SetTexts({{"LC_HALL", "Hall"}, {"LC_PLAIN", "Decree"}, {"LC_DESC", "[{0}|{1}|{2}|{3}]"}});
    }

    test::BakedTables Tables{kRows};
};

TEST_F(I18nTexts, ArgumentsComeFromTheShownRowOrFromAnyNamedRow)
{
    const Ptr<XCfg::Policy> policy = XCfg::Policy::I().Get(7);
    ASSERT_TRUE(policy);
    EXPECT_EQ(I18nUtils::ToLocalization(policy->Name, policy), "Decree");
    // Cost entry 1, counted from zero, is the 5 iron; building 111801 is found despite the blanks
    // around its id; the level comes out of the condition's text; and 1d1h1m1s is written as 25
    // hours.
    EXPECT_EQ(I18nUtils::ToLocalization(policy->Desc, policy), "[5|Hall|3|25:01:01]");
    // Arguments given by the caller replace the text's own; an empty list leaves the plain text.
    const std::vector<Cfg::I18nArg> none;
    EXPECT_EQ(I18nUtils::ToLocalization(policy->Desc, policy, &none), "[{0}|{1}|{2}|{3}]");
}

TEST_F(I18nTexts, AnArgumentThatCannotBeFetchedIsLeftEmpty)
{
    const Ptr<XCfg::Policy> policy = XCfg::Policy::I().Get(7);
    ASSERT_TRUE(policy);
    test::ExpectError("I18n Parser not exist type::Nope");
    // Type Nope is unknown and index 5 lies beyond the two costs, so both places stay empty while
    // the later arguments keep theirs.
    EXPECT_EQ(I18nUtils::ToLocalization(policy->EffectTxt.at(0), policy), "[||raw|Hall]");
    EXPECT_FALSE(I18nUtils::GetCfgInstance("NoSuchRow", 1));
}

} // namespace
} // namespace Q7::ScriptGame
