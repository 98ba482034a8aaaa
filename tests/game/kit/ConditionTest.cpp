/*
 * Judges config conditions against live game state: the player's assets, the workers' day, the
 * canteen, the city's units and the chapter tasks. The fixture bakes a few table rows and hands
 * the player 120 wood; a test then builds a Condition from filter expressions, plus a counter
 * where candidates are counted, and compares the verdict of ConditionChecker. A small range
 * checker over a plain list of levels shows how soon counting stops. The state lives in
 * singletons, so a test that starts a further manager also shuts it down. The last tests turn to
 * the texts that describe a condition, the classes of asset ids and the comparison of costs with
 * what is owned.
 */
#include "config/records/Condition.h"
#include "config/records/IConditionSrc.h"
#include "config/tables/assets.h"
#include "config/tables/conditions.h"
#include "game/city/worker/CityWorkerModel.h"
#include "game/guide/quest/ChapterTaskMgr.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/kit/config/ConditionChecker.h"
#include "game/kit/config/ConfigUtil.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/asset.h"
#include "protocol/messages/chapter_quest.h"
#include "support/config/BakedTables.h"
#include "support/core/CoreTest.h"
#include "support/game/OwnedAssets.h"

namespace Q7::ScriptGame {
namespace {

using Cfg::CmpExpression;
using Cfg::Condition;

constexpr std::int64_t kWood = XCfg::RssIDType::RssIDWood;

/// A source of one number per candidate.
struct Level final : Cfg::IConditionSrc
{
    // The return value tells whether the field exists, and val carries the number. For a name
    // other than "level" val is still written, as 0, so a caller has to look at the result to tell
    // a missing field from a real 0.
    bool GetFieldValue(std::string_view fieldName, int64_t& val) const override
    {
        val = fieldName == "level" ? Value : 0;
        return fieldName == "level";
    }
    std::int64_t Value = 0;
};

/// Counts buildings of given levels.
struct Levels final : ConditionRangerChecker
{
    // Offers the levels one at a time, in list order, until the callback answers false. Walked
    // goes up before the callback runs, so the candidate that ends the walk is counted too. The
    // source is a local of the loop body, so the callback must not keep a reference to it.
    void RangeConditionSrc(const CheckFunc& checkFunc) override
    {
        for (const std::int64_t level : All) {
            ++Walked;
            Level src;
            src.Value = level;
            if (!checkFunc(src)) {
                return;
            }
        }
    }
    std::vector<std::int64_t> All;
    int Walked = 0;
};

class Conditions : public test::CoreTest
{
protected:
    void SetUp() override
    {
        // The manager is started before the wood is handed over, so that there is a store to take
        // it.
        PlayerAssetMgr::I().Init();
        test::OwnAssets({{kWood, 120}});
    }

    void TearDown() override
    {
        // Taken down in the reverse order of the set-up: the manager goes while the base fixture
        // still stands.
        PlayerAssetMgr::I().DeInit();
        CoreTest::TearDown();
    }

    // Leaves the counter, the third member, empty: an asset condition is settled by its filters
    // alone.
    static Condition AssetCondition(std::vector<CmpExpression> filters)
    {
        return {XCfg::ConditionName::I().ConditionAsset(), std::move(filters), {}};
    }

    // Chapter 3 serves as the current one. Chapters 2 and 4 each bring a quest, so that both an
    // earlier and a later chapter can be asked about.
    test::BakedTables Tables{R"yaml(
table Rss: {RssIDWood: {ShowName: LC_WOOD}}
table Item: {11110001: {ShowName: LC_AXLE}}
table Chapter: {2: {Fort: 1}, 3: {Fort: 2}, 4: {Fort: 3}}
table ChapterQuest:
  201: {ChapterID: 2, Count: 1}
  301: {ChapterID: 3, Count: 1}
  302: {ChapterID: 3, Count: 1}
  303: {ChapterID: 3, Count: 1}
  401: {ChapterID: 4, Count: 1}
)yaml"};
};

TEST_F(Conditions, AnAssetConditionComparesTheOwnedAmount)
{
    // No condition at all counts as fulfilled.
    EXPECT_TRUE(ConditionChecker::Check(nullptr));
    // The cfgID filter picks the asset and curNum is then its owned amount: 120 >= 100 holds,
    // while 120 >= 121 below misses by one.
    const Condition enough = AssetCondition({{"cfgID", "==", kWood}, {"curNum", ">=", 100}});
    EXPECT_TRUE(ConditionChecker::Check(&enough));
    const Condition tooMuch = AssetCondition({{"cfgID", "==", kWood}, {"curNum", ">=", 121}});
    EXPECT_FALSE(ConditionChecker::Check(&tooMuch));
    // An asset never received counts 0; the empty operator never holds.
    const Condition none = AssetCondition({{"cfgID", "==", 11110001}, {"curNum", "<", 1}});
    EXPECT_TRUE(ConditionChecker::Check(&none));
    const Condition empty = AssetCondition({{"cfgID", "==", kWood}, {"curNum", "", 0}});
    EXPECT_FALSE(ConditionChecker::Check(&empty));

    // A list holds only if its conditions all do. The second one fails here, and the out parameter
    // points at that very element of the list, not at a copy.
    const std::vector<Condition> list{enough, tooMuch, none};
    // Starts at a condition that passes, to show that the check overwrites the pointer. An empty
    // list succeeds and resets it to null.
    const Condition* failed = &enough;
    EXPECT_FALSE(ConditionChecker::Check(&list, failed));
    EXPECT_EQ(failed, &list[1]);
    const std::vector<Condition> nothing;
    EXPECT_TRUE(ConditionChecker::Check(&nothing, failed));
    EXPECT_EQ(failed, nullptr);
}

TEST_F(Conditions, WhatASourceLacksFailsTheConditionWithAnError)
{
    // An expected error is announced before the call that logs it. Without a cfgID filter there is
    // no asset whose amount could be compared.
    test::ExpectError("没有提供cfgID字段");
    const Condition noId = AssetCondition({{"curNum", ">=", 1}});
    EXPECT_FALSE(ConditionChecker::Check(&noId));
    test::ExpectError("ConditionUtil.Check failed,exp.FieldName:level");
    // Here the asset is found, and the failure comes from the second filter, whose field an asset
    // does not offer.
    const Condition unknownField = AssetCondition({{"cfgID", "==", kWood}, {"level", ">=", 1}});
    EXPECT_FALSE(ConditionChecker::Check(&unknownField));
    // A type without a rule fails, quietly.
    const Condition city{XCfg::ConditionName::I().ConditionAtCityScene(), {}, {}};
    EXPECT_FALSE(ConditionChecker::Check(&city));
    EXPECT_EQ(ConditionChecker::ConditionDesc(&city), "");
}

TEST_F(Conditions, TheCitysUnitsTheCanteensFoodAndTheWorkersDayAreChecked)
{
    const XCfg::ConditionName& names = XCfg::ConditionName::I();
    // The model is started with 2, and the schedule's type then reads as 2: the filter for 2 holds
    // and the one for 1 does not.
    City::CityWorkerModel::I().Init(2, nullptr);
    const Condition sleeping{names.ConditionWorkerSchedule(), {{"type", "==", 2}}, {}};
    EXPECT_TRUE(ConditionChecker::Check(&sleeping));
    const Condition working{names.ConditionWorkerSchedule(), {{"type", "==", 1}}, {}};
    EXPECT_FALSE(ConditionChecker::Check(&working));
    // The fixture's TearDown knows only the asset manager, so this model has to be closed here.
    City::CityWorkerModel::I().DeInit();

    // Before a meal the canteen has nothing left to give.
    const Condition noFood{names.ConditionGivingFood(), {{"curNum", "==", 0}}, {}};
    EXPECT_TRUE(ConditionChecker::Check(&noFood));
    const Condition someFood{names.ConditionGivingFood(), {{"curNum", ">=", 1}}, {}};
    EXPECT_FALSE(ConditionChecker::Check(&someFood));

    // An empty city has no unit of any type; the type must be named.
    const Condition noBoats{names.ConditionCityUnit(), {{"type", "==", 1}}, {"count", "==", 0}};
    EXPECT_TRUE(ConditionChecker::Check(&noBoats));
    const Condition aBoat{names.ConditionCityUnit(), {{"type", "==", 1}}, {"count", ">=", 1}};
    EXPECT_FALSE(ConditionChecker::Check(&aBoat));
    test::ExpectError("ConditionCityUnit filter:");
    // The counter would accept even a count of 0, so the failure can only come from the missing
    // type filter.
    const Condition untyped{names.ConditionCityUnit(), {}, {"count", ">=", 0}};
    EXPECT_FALSE(ConditionChecker::Check(&untyped));
}

TEST_F(Conditions, TheChaptersRankAndTheStateOfAQuestAreChecked)
{
    using cspb::QuestState;
    ChapterTask::ChapterTaskMgr& tasks = ChapterTask::ChapterTaskMgr::I();
    tasks.Init();
    // Plays the server's message for chapter 3: quest 301 has its reward collected, 302 still has
    // it waiting, and 303 is under way. The flag says whether the chapters are all done.
    const auto tell = [&](bool allFinished) {
        cspb::ChapterQuestNtf ntf;
        ntf.chapterID = 3;
        ntf.isAll = true;
        ntf.isAllFinish = allFinished;
        for (const auto& [id, state] :
             {std::pair{301, QuestState::QuestStateGotReward}, std::pair{302, QuestState::QuestStateNotReward},
              std::pair{303, QuestState::QuestStateTracing}}) {
            // The local pointer shares the object just stored in the list, so filling it in fills
            // in the message.
            const auto quest = ntf.quests.emplace_back(New<cspb::PlayerQuest>());
            quest->cfgID = id;
            quest->state = state;
        }
        tasks.OnRecieveChapterTaskNtf(ntf);
    };
    tell(false);
    const auto holds = [](std::vector<CmpExpression> filters) {
        const Condition condition{XCfg::ConditionName::I().ConditionChapterQuest(), std::move(filters), {}};
        return ConditionChecker::Check(&condition);
    };
    // The current chapter ranks 2; a quest of an earlier chapter counts as rewarded, one of a later as not begun.
    const struct
    {
        std::vector<CmpExpression> Filters;
        bool Holds;
    } cases[] = {
        {{{"chapterID", ">=", 2}}, true},
        {{{"chapterID", ">", 2}}, false},
        {{{"questCfgID", "==", 201}}, true},
        {{{"questCfgID", "==", 401}}, false},
        {{{"questCfgID", "==", 301}}, true},
        {{{"questCfgID", "==", 302}}, false},
        {{{"finshQuestCfgID", "==", 302}}, true},
        {{{"finshQuestCfgID", "==", 303}}, false},
        {{{"finshQuestCfgID", "==", 999}}, false},
        {{{"other", "==", 5}}, true},
        {{{"chapterID", ">=", 2}, {"questCfgID", "==", 303}}, false},
    };
    // questCfgID wants the reward collected, so 301 holds and 302 does not. finshQuestCfgID is
    // content while the reward still waits, so 302 holds but 303 does not. An id without a row
    // fails, whereas an unknown field such as "other" is passed over.
    for (const auto& [filters, expected] : cases) {
        EXPECT_EQ(holds(filters), expected) << filters.front().FieldName << " " << filters.front().Value;
    }
    // With every chapter done, every quest counts as rewarded.
    tell(true);
    // The same question about quest 401 was answered false above, when its chapter still lay
    // ahead.
    EXPECT_TRUE(holds({{"questCfgID", "==", 401}}));
    tasks.DeInit();
}

TEST_F(Conditions, TheCounterSettlesTheCountAsEarlyAsItCan)
{
    struct Case
    {
        // Left empty, it asks for at least one match, as the first two cases show.
        CmpExpression counter;
        std::vector<std::int64_t> levels;
        bool expected;
        // How many candidates are visited before the verdict is certain.
        int walked;
    };
    // With ">= 2" over 3, 1, 5, 6 the matches are 3 and 5, so the walk ends at the third
    // candidate. With "< 1" over 1, 3, 4 the 3 lifts the count to 1, which can't fall again, so it
    // fails after two. A verdict that more matches could still overturn needs the whole list.
    const std::vector<Case> cases{
        {{}, {1, 3, 4}, true, 2},
        {{}, {1, 2}, false, 2},
        {{"count", ">=", 2}, {3, 1, 5, 6}, true, 3},
        {{"count", ">=", 2}, {3, 1}, false, 2},
        {{"count", "<", 1}, {1, 2}, true, 2},
        {{"count", "<", 1}, {1, 3, 4}, false, 2},
        {{"count", "==", 0}, {4, 4}, false, 1},
        {{"count", "==", 0}, {}, true, 0},
    };
    for (const Case& test : cases) {
        // A new checker for each case, so that Walked starts from 0.
        Levels checker;
        checker.All = test.levels;
        // The checker is called directly and not looked up by the condition's type, so 0 will do
        // as the type.
        const Condition condition{0, {{"level", ">=", 3}}, test.counter};
        EXPECT_EQ(checker.CheckCondition(condition), test.expected) << test.counter.Op << test.counter.Value;
        EXPECT_EQ(checker.Walked, test.walked) << test.counter.Op << test.counter.Value;
    }
}

TEST_F(Conditions, AnAssetConditionSaysWhatItNeeds)
{
    // In the tips {0} takes the asset's name and {1} the amount. The condition that asks for a
    // single axle gets the tip without an amount.
    test::SetTexts({{"LC_WOOD", "Wood"},
                    {"LC_AXLE", "Axle"},
                    {"LC_TIP_condition_asset_name_tip", "Needs {0}"},
                    {"LC_TIP_condition_asset_tip", "Needs {1} {0}"}});
    const Condition wood = AssetCondition({{"cfgID", "==", kWood}, {"curNum", ">=", 300}});
    EXPECT_EQ(ConditionChecker::ConditionDesc(&wood), "Needs 300 Wood");
    const Condition axle = AssetCondition({{"cfgID", "==", 11110001}, {"curNum", ">=", 1}});
    EXPECT_EQ(ConditionChecker::ConditionDesc(&axle), "Needs Axle");
}

TEST_F(Conditions, AssetIdsAreClassedByTheirBlock)
{
    // Probes the edges of the blocks: 11139999 belongs to none, and the very next id opens the
    // resources.
    EXPECT_EQ(ConfigUtil::AssetId2Type(11139999), AssetConfigType::None);
    EXPECT_EQ(ConfigUtil::AssetId2Type(11140000), AssetConfigType::Rss);
    EXPECT_EQ(ConfigUtil::AssetId2Type(11110000), AssetConfigType::Item);
    EXPECT_EQ(ConfigUtil::AssetId2Type(11169999), AssetConfigType::Exp);
    EXPECT_EQ(ConfigUtil::AssetId2Type(11179999), AssetConfigType::Recover);
    EXPECT_EQ(ConfigUtil::AssetId2Type(11180000), AssetConfigType::None);
    EXPECT_TRUE(ConfigUtil::GetAssetConfig(kWood).first);
    EXPECT_EQ(ConfigUtil::GetAssetConfig(42).second, AssetConfigType::None);

    // Each line is held against the 120 wood by itself: 100 is covered, 121 is not, and no axle is
    // owned.
    const std::vector<XCfg::AssetCost> costs{{kWood, 100}, {11110001, 1}, {kWood, 121}};
    EXPECT_FALSE(AssetCostUtil::AssetEnoughCost(costs));
    EXPECT_TRUE(AssetCostUtil::AssetEnoughCost({}));
    // The 7 shows that missing ids are appended, in the order of the costs, and that what the list
    // already holds stays.
    std::vector<std::int64_t> missing{7};
    AssetCostUtil::GetNoEnoughAssetIds(costs, missing);
    EXPECT_EQ(missing, (std::vector<std::int64_t>{7, 11110001, kWood}));
}

} // namespace
} // namespace Q7::ScriptGame
