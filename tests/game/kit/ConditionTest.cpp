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
#include "protocol/messages/common.h"
#include "support/config/BakedTables.h"
#include "support/core/CoreTest.h"

namespace Q7::ScriptGame {
namespace {

using Cfg::CmpExpression;
using Cfg::Condition;

constexpr std::int64_t kWood = XCfg::RssIDType::RssIDWood;

/// A source of one number per candidate.
struct Level final : Cfg::IConditionSrc
{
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
        PlayerAssetMgr::I().Init();
        Ptr<cspb::OnlineAssetNtf> ntf = New<cspb::OnlineAssetNtf>();
        Ptr<cspb::Asset> wood = New<cspb::Asset>();
        wood->ID = kWood;
        wood->val = 120;
        ntf->assets.push_back(wood);
        MessageMgr::HandleMessage(ntf);
    }

    void TearDown() override
    {
        PlayerAssetMgr::I().DeInit();
        CoreTest::TearDown();
    }

    static Condition AssetCondition(std::vector<CmpExpression> filters)
    {
        return {XCfg::ConditionName::I().ConditionAsset(), std::move(filters), {}};
    }

    test::BakedTables Tables{
        "table Rss: {RssIDWood: {ShowName: LC_WOOD}}\ntable Item: {11110001: {ShowName: LC_AXLE}}"};
};

TEST_F(Conditions, AnAssetConditionComparesTheOwnedAmount)
{
    EXPECT_TRUE(ConditionChecker::Check(nullptr));
    const Condition enough = AssetCondition({{"cfgID", "==", kWood}, {"curNum", ">=", 100}});
    EXPECT_TRUE(ConditionChecker::Check(&enough));
    const Condition tooMuch = AssetCondition({{"cfgID", "==", kWood}, {"curNum", ">=", 121}});
    EXPECT_FALSE(ConditionChecker::Check(&tooMuch));
    // An asset never received counts 0; the empty operator never holds.
    const Condition none = AssetCondition({{"cfgID", "==", 11110001}, {"curNum", "<", 1}});
    EXPECT_TRUE(ConditionChecker::Check(&none));
    const Condition empty = AssetCondition({{"cfgID", "==", kWood}, {"curNum", "", 0}});
    EXPECT_FALSE(ConditionChecker::Check(&empty));

    const std::vector<Condition> list{enough, tooMuch, none};
    const Condition* failed = &enough;
    EXPECT_FALSE(ConditionChecker::Check(&list, failed));
    EXPECT_EQ(failed, &list[1]);
    const std::vector<Condition> nothing;
    EXPECT_TRUE(ConditionChecker::Check(&nothing, failed));
    EXPECT_EQ(failed, nullptr);
}

TEST_F(Conditions, WhatASourceLacksFailsTheConditionWithAnError)
{
    test::ExpectError("没有提供cfgID字段");
    const Condition noId = AssetCondition({{"curNum", ">=", 1}});
    EXPECT_FALSE(ConditionChecker::Check(&noId));
    test::ExpectError("ConditionUtil.Check failed,exp.FieldName:level");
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
    City::CityWorkerModel::I().Init(2, nullptr);
    const Condition sleeping{names.ConditionWorkerSchedule(), {{"type", "==", 2}}, {}};
    EXPECT_TRUE(ConditionChecker::Check(&sleeping));
    const Condition working{names.ConditionWorkerSchedule(), {{"type", "==", 1}}, {}};
    EXPECT_FALSE(ConditionChecker::Check(&working));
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
    const Condition untyped{names.ConditionCityUnit(), {}, {"count", ">=", 0}};
    EXPECT_FALSE(ConditionChecker::Check(&untyped));
}

TEST_F(Conditions, TheCounterSettlesTheCountAsEarlyAsItCan)
{
    struct Case
    {
        CmpExpression counter;
        std::vector<std::int64_t> levels;
        bool expected;
        int walked;
    };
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
        Levels checker;
        checker.All = test.levels;
        const Condition condition{0, {{"level", ">=", 3}}, test.counter};
        EXPECT_EQ(checker.CheckCondition(condition), test.expected) << test.counter.Op << test.counter.Value;
        EXPECT_EQ(checker.Walked, test.walked) << test.counter.Op << test.counter.Value;
    }
}

TEST_F(Conditions, AnAssetConditionSaysWhatItNeeds)
{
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
    EXPECT_EQ(ConfigUtil::AssetId2Type(11139999), AssetConfigType::None);
    EXPECT_EQ(ConfigUtil::AssetId2Type(11140000), AssetConfigType::Rss);
    EXPECT_EQ(ConfigUtil::AssetId2Type(11110000), AssetConfigType::Item);
    EXPECT_EQ(ConfigUtil::AssetId2Type(11169999), AssetConfigType::Exp);
    EXPECT_EQ(ConfigUtil::AssetId2Type(11179999), AssetConfigType::Recover);
    EXPECT_EQ(ConfigUtil::AssetId2Type(11180000), AssetConfigType::None);
    EXPECT_TRUE(ConfigUtil::GetAssetConfig(kWood).first);
    EXPECT_EQ(ConfigUtil::GetAssetConfig(42).second, AssetConfigType::None);

    const std::vector<XCfg::AssetCost> costs{{kWood, 100}, {11110001, 1}, {kWood, 121}};
    EXPECT_FALSE(AssetCostUtil::AssetEnoughCost(costs));
    EXPECT_TRUE(AssetCostUtil::AssetEnoughCost({}));
    std::vector<std::int64_t> missing{7};
    AssetCostUtil::GetNoEnoughAssetIds(costs, missing);
    EXPECT_EQ(missing, (std::vector<std::int64_t>{7, 11110001, kWood}));
}

/// Three chapters, the second of them current.
class ChapterConditions : public test::CoreTest
{
protected:
    void SetUp() override
    {
        ChapterTask::ChapterTaskMgr::I().Init();
        const Ptr<cspb::ChapterQuestNtf> ntf = New<cspb::ChapterQuestNtf>();
        ntf->chapterID = 20;
        ntf->isAll = true;
        for (const auto& [id, state] : {std::pair{201, cspb::QuestState::QuestStateTracing},
                                        std::pair{202, cspb::QuestState::QuestStateNotReward}}) {
            const Ptr<cspb::PlayerQuest> quest = New<cspb::PlayerQuest>();
            quest->cfgID = id;
            quest->state = state;
            ntf->quests.push_back(quest);
        }
        MessageMgr::HandleMessage(ntf);
    }

    void TearDown() override
    {
        ChapterTask::ChapterTaskMgr::I().DeInit();
        CoreTest::TearDown();
    }

    static bool Holds(std::string_view field, std::string_view op, std::int64_t value)
    {
        const Condition condition{
            XCfg::ConditionName::I().ConditionChapterQuest(), {{std::string(field), std::string(op), value}}, {}};
        return ConditionChecker::Check(&condition);
    }

    test::BakedTables Tables{R"(
table Chapter: {10: {Fort: 1}, 20: {Fort: 2}, 30: {Fort: 3}}
table ChapterQuest: {101: {ChapterID: 10, Fort: 1}, 201: {ChapterID: 20, Fort: 1}, 202: {ChapterID: 20, Fort: 2},
                     301: {ChapterID: 30, Fort: 1}}
)"};
};

TEST_F(ChapterConditions, QuestsOfEarlierChaptersAreDrawnLaterOnesNotStartedAndTheCurrentOnesAsTheyStand)
{
    struct Case
    {
        std::string_view Field;
        std::string_view Op;
        std::int64_t Value;
        bool Holds;
    };
    for (const Case& test : std::vector<Case>{
             {"chapterID", ">=", 2, true},
             {"chapterID", ">", 2, false},
             {"questCfgID", "==", 101, true},
             {"questCfgID", "==", 301, false},
             {"questCfgID", "==", 202, false},
             {"finshQuestCfgID", "==", 202, true},
             {"finshQuestCfgID", "==", 201, false},
             {"questCfgID", "==", 999, false},
             {"somethingElse", "==", 1, true},
         }) {
        EXPECT_EQ(Holds(test.Field, test.Op, test.Value), test.Holds) << test.Field << " " << test.Value;
    }

    // Once every chapter is done, every quest counts as drawn.
    const Ptr<cspb::ChapterQuestNtf> done = New<cspb::ChapterQuestNtf>();
    done->isAllFinish = true;
    MessageMgr::HandleMessage(done);
    EXPECT_TRUE(Holds("questCfgID", "==", 301));
    EXPECT_FALSE(Holds("questCfgID", "==", 999));
}

} // namespace
} // namespace Q7::ScriptGame
