/*
 * Bakes table content written as YAML and checks what the row classes then hold. One test covers
 * how rows from several files merge, take defaults and get their Ids, one the short notations for
 * values, and one the messages for mistakes. Content goes into a BakedTables object by its
 * constructor or by Write, and the Errors of Bake tell whether it was accepted.
 */
#include "base/files/File.h"
#include "base/files/Path.h"
#include "config/tables/assets.h"
#include "config/tables/buildings.h"
#include "config/tables/conditions.h"
#include "config/tables/constants.h"
#include "config/tables/fishing.h"
#include "config/tables/policies.h"
#include "config/tables/weather.h"
#include "support/config/BakedTables.h"

#include <gmock/gmock.h>

namespace XCfg {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;
using testing::IsEmpty;

TEST(TableStep, RowsComeFromSeveralFilesWithDefaultsAndFreeIds)
{
    const test::BakedTables content;
    // A list row fills the columns in their stated order and leaves the rest to the defaults: [1]
    // has Level 1 and WorkerNum 3, while the explicit 0 in the second row beats the default. The
    // `each` row stands for one row per n, here Levels 3 and 4.
    content.Write("a/tables.yaml", R"(
table BuildingLevel:
  defaults: {BuildingID: CityHall, WorkerNum: 3, Buttons: [BtnDetail]}
  columns: [Level, BuildTime, WorkerNum, Buttons]
  rows:
    - [1]
    - [2, 1m30s, 0, [BtnUpgrade]]
    - {each: {n: [3, 4]}, Level: $n}
)");
    // This row claims Id 2, so the rows without an Id in the other file get 1, 3, 4 and 5. It
    // takes no defaults from there, hence its WorkerNum of 0.
    content.Write("b/more.tables.yaml", "table BuildingLevel: {2: {BuildingID: Dwelling, Level: 1}}");
    ASSERT_THAT(content.Bake().Errors, IsEmpty());

    std::vector<std::tuple<int, int, int64_t, int>> rows;
    BuildingLevel::I().Foreach(
        [&](const auto& row) { rows.emplace_back(row->Id, row->Level, row->BuildTime, row->WorkerNum); });
    EXPECT_THAT(rows, ElementsAre(FieldsAre(1, 1, 0, 3), FieldsAre(3, 2, 90'000, 0), FieldsAre(4, 3, 0, 3),
                                  FieldsAre(5, 4, 0, 3), FieldsAre(2, 1, 0, 0)));
    // A list given in a row replaces the default list instead of adding to it, so BtnDetail is
    // gone.
    EXPECT_THAT(BuildingLevel::I().GroupByBuildingIDLevel(BuildingIDType::CityHall, 2)->Buttons,
                ElementsAre(BuildingBtnType::BtnUpgrade));
    for (const Cfg::TableType* table : Cfg::AllTables()) {
        EXPECT_EQ(table->Shared().Count(), table == &BuildingLevel::kTable ? 5 : 0) << table->Name;
    }
}

TEST(TableStep, ValuesHaveShortForms)
{
    const test::BakedTables content(R"yaml(
table Policy:
  7:
    Name: LC_FEAST
    Desc: [LC_FEAST_DESC, [[AssetCost, 0, "", "", Cost, 1, Val, txt]]]
    Typ: PolicyType.WineParty
    Condition: ConditionBuilding(cfgID == CityHall, level >= 2) > 0
    Cost: {RssIDWood: 5, RssIDIron: 2}
    Effects: {SatisfyInc: [0, 10, 2s]}
    EffectTxt: [LC_A, LC_B]
table Fish: {1: {AttackInterval: [2, 5], Weight: "(1,)"}}
table Weather: {WeatherTypeCloudy: {DurationRange: [1m, ~]}}
)yaml");
    const auto policy = Policy::I().Get(7);
    EXPECT_EQ(policy->Name.Id, "LC_FEAST");
    EXPECT_EQ(policy->Desc.Args.at(0).Typ, "AssetCost");
    // The first element is the type and the rest are its arguments, so Cost, fifth in the list, is
    // argument 3 counted from 0.
    EXPECT_THAT(policy->Desc.Args.at(0).Args.at(3), FieldsAre("", "Cost", IsEmpty()));
    EXPECT_EQ(policy->Typ, PolicyType::I().WineParty());
    // CityHall resolves to 111801 when compared with cfgID, and the trailing > 0 becomes a counter
    // without a name.
    EXPECT_THAT(policy->Condition,
                ElementsAre(FieldsAre(ConditionName::I().ConditionBuilding(),
                                      ElementsAre(FieldsAre("cfgID", "==", 111801), FieldsAre("level", ">=", 2)),
                                      FieldsAre("", ">", 0))));
    EXPECT_THAT(policy->Cost, ElementsAre(FieldsAre(RssIDType::RssIDWood, 5), FieldsAre(RssIDType::RssIDIron, 2)));
    EXPECT_THAT(policy->Effects, ElementsAre(FieldsAre(PlayerEffectType::I().SatisfyInc(), 0, 10, 2000)));
    EXPECT_EQ(policy->EffectTxt.at(1).Id, "LC_B");

    EXPECT_EQ(Fish::I().Get(1)->AttackInterval.ToString(), "[2,5]");
    EXPECT_EQ(Fish::I().Get(1)->Weight.ToSourceText(), "(1,)");
    // The ~ leaves its end without a bound, and 1m is 60,000 milliseconds.
    EXPECT_EQ(Weather::I().Get(WeatherType::WeatherTypeCloudy)->DurationRange.ToSourceText(), "[60000,]");
    EXPECT_THAT(ConstCity::I().CookFoodCost(), ElementsAre(FieldsAre(RssIDType::RssIDMeat, 2)));
}

TEST(TableStep, NamesFileAndLineOfAMistake)
{
    // Each text must yield exactly one error. Durations can overflow like plain numbers: 30d is
    // 2,592,000,000 milliseconds, above the 32-bit maximum of 2,147,483,647.
    const std::pair<std::string, std::string> cases[] = {
        {"table Nothing: {}", "has no 'table Nothing'"},
        {"table Queue: {1: {typ: 1}}", "Queue has no column 'typ'"},
        {"table Queue: {1: {Typ: 1.5}}", "expected an integer"},
        {"table Queue: {1: {Typ: Nonsense}}", "'Nonsense' is neither"},
        {"table Queue: {1: {Typ: Build}}", "'Build' is ambiguous; write one of QueueType.Build, "},
        {"table Queue: {1: {QueueName: LC_UNKNOWN}}", "no text with the key 'LC_UNKNOWN'"},
        {"table Queue: {1: {UnlockCondition: PEventOnline(level = 2)}}", "expected a comparison"},
        {"table Queue: {1: [2]}", "'columns' names 0"},
        {"table Tip: {9: {}}", "Tip already has a row of this Id, at "},
        {"table Chapter: {1: {Fort: 1}, 2: {Fort: 1}}", "already has a row of this Fort"},
        {"table Policy: {1: {Cd: 2147483648}}", "does not fit the 32 bits"},
        {"table Policy: {1: {Cd: 30d}}", "does not fit the 32 bits"},
        {"table Policy: {1: {Cost: [[1, 2, 3]]}}", "AssetCost has only 2 fields"},
        {"table ChapterSubtitles: {1: {ChapterGroup: 256}}", "does not fit the 8 bits"},
        {"table Fish: {1: {Weight: [5, 3]}}", "min > max"},
        {"set QueueType: {Build: 5}", "QueueType.Build is already set at "},
        {"set QueueType: {Other: 5}", "QueueType has no constant 'Other'"},
        {"set ConstMiniGame: {StormGameCountdown: 2000}", "expected a duration with its units"},
        {"set ConstMiniGame: {StormGameCountdown: 2s}", "ConstMiniGame.RepairScore has no value"},
    };
    const test::BakedTables content;
    // The last cases set a constant of ConstMiniGame themselves and expect RepairScore to have no
    // value, so the content's own constants file has to go first.
    base::File::Delete(base::Path::Combine(content.Options().ContentFolder, "config/constants.tables.yaml"));
    content.Write("a/texts.yaml", "LC_KNOWN: Known");
    content.Write("a/tables.yaml", "table Tip: {9: {Content: LC_KNOWN}}");
    for (const auto& [yaml, message] : cases) {
        content.Write("test/tables.yaml", "\n" + yaml);
        EXPECT_THAT(content.Bake().Errors, ElementsAre(AllOf(HasSubstr("test/tables.yaml:2: "), HasSubstr(message))))
            << yaml;
    }
}

} // namespace
} // namespace XCfg
