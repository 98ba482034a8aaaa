/*
 * Decides whether a designer's condition holds in the running game and, for some types, words it
 * for the player. ConditionChecker looks up the rule for the condition's Name in one shared table
 * and hands the condition to it. A getter rule builds one source of values and tests the filters
 * against it, a ranger rule tests many sources and compares how many pass with the counter, and a
 * custom rule reads the filters itself. The first two meet in ConditionUtil::Check, which joins
 * the filters by "and" through ValueComparer. No rule keeps state between calls.
 */
#include "game/kit/config/ConditionChecker.h"

#include "base/text/Format.h"
#include "config/records/Condition.h"
#include "config/store/RowOrNone.h"
#include "config/tables/assets.h"
#include "config/tables/buildings.h"
#include "config/tables/city.h"
#include "config/tables/conditions.h"
#include "config/tables/quests.h"
#include "core/localization/LocalizationMgr.h"
#include "core/log/D.h"
#include "core/values/TypeName.h"
#include "game/city/building/LBuilding.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/worker/CityWorkerModel.h"
#include "game/exploration/ExplorationMgr.h"
#include "game/guide/GuideModel.h"
#include "game/guide/quest/ChapterTaskMgr.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/kit/config/ConfigUtil.h"
#include "game/kit/i18n/I18nUtils.h"
#include "game/management/CityCanteenMgr.h"
#include "protocol/messages/asset.h"
#include "protocol/messages/chapter_quest.h"

#include <algorithm>
#include <map>

namespace Q7::ScriptGame {

namespace {

// Serves the error messages of the rules below; no check reads it. An empty filter list gives
// "[]".
std::string FilterText(const std::vector<Cfg::CmpExpression>& filter)
{
    std::string text;
    for (const Cfg::CmpExpression& expression : filter) {
        // The text is empty only before the first expression, so commas stand between expressions
        // and none leads.
        text += Concat(text.empty() ? "" : ",", expression.FieldName, expression.Op, expression.Value);
    }
    return "[" + text + "]";
}

/// Holds when every filter names a finished guide; the filters' names and operators are not read.
class ConditionFTEFinish final : public ConditionCustomChecker
{
public:
    // A condition without filters passes, since all_of holds for an empty list. The first
    // unfinished guide ends the walk.
    bool CheckCondition(const Cfg::Condition& condition) override
    {
        return std::ranges::all_of(condition.Filters, [](const Cfg::CmpExpression& expression) {
            return Guide::GuideModel::I().CheckGuideIsFinished(static_cast<int32_t>(expression.Value));
        });
    }
};

/// Counts the city's buildings whose kind and level pass the filters.
class ConditionBuilding final : public ConditionRangerChecker
{
public:
    // Uses only the values of the two filters; their operators and the counter do not show in the
    // text. A missing filter counts as 0, and a kind without a row leaves the name empty, so some
    // text still comes out.
    std::string ConditionToLocalization(const Cfg::Condition& condition) override
    {
        const Cfg::CmpExpression* kind = ConditionUtil::GetFilter(condition, "cfgID");
        const Cfg::CmpExpression* level = ConditionUtil::GetFilter(condition, "level");
        const auto kindId = static_cast<int32_t>(kind ? kind->Value : 0);
        const Ptr<XCfg::Building> row = Cfg::RowOrNone<XCfg::Building>(kindId);
        const std::string name = row ? I18nUtils::ToLocalization(row->Name, row) : std::string();
        return LocalizationMgr::Format("LC_MENU_condition_building_lvl", name, level ? level->Value : 0);
    }

protected:
    void RangeConditionSrc(const CheckFunc& checkFunc) override
    {
        const City::CityEntityMgr& city = City::CityEntityMgr::I();
        for (const Ptr<City::LBuilding>& building :
             city.AllLCityEntity<City::LBuilding>(XCfg::CityUnitType::I().Building())) {
            // The source lives for one turn of the loop, so checkFunc must not keep the reference.
            XCfg::ConditionBuilding src;
            src.CfgID = building->CfgID();
            src.Level = building->Level();
            // False means that the answer is settled, not that this building failed the filters,
            // so the rest of the city need not be walked.
            if (!checkFunc(src)) {
                return;
            }
        }
    }
};

/// Counts the city's units of the type that the filter "type" names.
class ConditionCityUnit final : public ConditionCustomChecker
{
public:
    // The filter picks what to count and the counter judges it: with three units of the type and a
    // counter of "at least 2", 3 >= 2 holds. The filter's own operator is not read.
    bool CheckCondition(const Cfg::Condition& condition) override
    {
        const Cfg::CmpExpression* type = ConditionUtil::GetFilter(condition, "type");
        // Fails outright instead of counting zero units, because a counter such as "at most 5"
        // would accept a zero.
        if (!type) {
            D::Error("ConditionCityUnit filter:{0} 没有提供TypeName字段", FilterText(condition.Filters));
            return false;
        }
        const auto count = static_cast<std::int64_t>(
            City::CityEntityMgr::I().AllLCityEntity(static_cast<int32_t>(type->Value)).size());
        return ConditionUtil::ValueComparer(condition.Counter.Op, count, condition.Counter.Value);
    }
};

/// One exploration point of a config finished.
class ConditionExploration final : public ConditionCustomChecker
{
public:
    // Reads the value of the first "cfgID" filter; its operator and the counter have no say.
    bool CheckCondition(const Cfg::Condition& condition) override
    {
        const Cfg::CmpExpression* filter = ConditionUtil::GetFilter(condition, "cfgID");
        if (!filter) {
            D::I().Error("ConditionAsset filter:{0} 没有提供{1}字段", condition.Filters.size(), "cfgID");
            return false;
        }
        return Exploration::ExplorationMgr::I().IsUnitCfgIdFinished(static_cast<std::int32_t>(filter->Value));
    }
};

/// Where the player stands in the chapters: the rank of the current chapter, and quests finished or rewarded.
class ConditionChapterQuest final : public ConditionCustomChecker
{
public:
    bool CheckCondition(const Cfg::Condition& condition) override
    {
        // Fetched once, so that all filters are judged against the same current chapter.
        const std::int32_t cur = FortOf(ChapterTask::ChapterTaskMgr::I().CurrChapterCfgId());
        return std::ranges::all_of(condition.Filters, [cur](const Cfg::CmpExpression& filter) {
            // The value is compared with the Fort of the current chapter, not with its id,
            // although the field is called chapterID.
            if (filter.FieldName == "chapterID") {
                return ConditionUtil::ValueComparer(filter.Op, cur, filter.Value);
            }
            // "questCfgID" holds only once the reward is taken, while the other quest field also
            // accepts a finished quest whose reward still waits. A filter with any other field
            // name passes and so does not hold the condition back.
            const bool rewardedOnly = filter.FieldName == "questCfgID";
            if (!rewardedOnly && filter.FieldName != "finshQuestCfgID") {
                return true;
            }
            const cspb::QuestState state = GetQuestState(static_cast<std::int32_t>(filter.Value), cur);
            return state == cspb::QuestState::QuestStateGotReward ||
                   (!rewardedOnly && state == cspb::QuestState::QuestStateNotReward);
        });
    }

private:
    /// 0 for a chapter without its row.
    static std::int32_t FortOf(std::int32_t chapterId)
    {
        const Ptr<XCfg::Chapter> chapter = ConfigUtil::GetChapterRow(chapterId);
        return chapter ? chapter->Fort : 0;
    }

    /// A quest of an earlier chapter counts as rewarded and one of a later chapter as not begun.
    static cspb::QuestState GetQuestState(std::int32_t questId, std::int32_t cur)
    {
        const Ptr<XCfg::ChapterQuest> row = ConfigUtil::GetChapterQuestRow(questId);
        // Comes before the test for all tasks finished, so a quest id without a row never counts
        // as done, even after the last chapter.
        if (!row) {
            return cspb::QuestState::QuestStateNone;
        }
        const ChapterTask::ChapterTaskMgr& tasks = ChapterTask::ChapterTaskMgr::I();
        // Tested before the ranks are compared: once everything is finished, the current chapter
        // no longer matters.
        if (tasks.IsFinshAllTask()) {
            return cspb::QuestState::QuestStateGotReward;
        }
        const std::int32_t fort = FortOf(row->ChapterID);
        // Only a quest of the current rank needs its live state. With cur at 3, a quest of rank 2
        // is taken as rewarded and one of rank 4 as not begun, without asking for the quest
        // itself.
        if (fort != cur) {
            return fort < cur ? cspb::QuestState::QuestStateGotReward : cspb::QuestState::QuestStateNone;
        }
        const Ptr<cspb::PlayerQuest> quest = tasks.GetTaskById(questId);
        // A quest of the current rank that the manager does not have gives QuestStateNone, which
        // fails both quest fields.
        return quest ? quest->state : cspb::QuestState::QuestStateNone;
    }
};

/// The food that the canteen has left to give out.
class ConditionGivingFood final : public ConditionGetterChecker
{
protected:
    // The filters are ignored here because ConditionGetterChecker::CheckCondition applies them to
    // the returned source.
    std::unique_ptr<Cfg::IConditionSrc> GetCheckSrc(const std::vector<Cfg::CmpExpression>& /*filter*/) override
    {
        auto src = std::make_unique<XCfg::ConditionGivingFood>();
        src->CurNum = CityCanteenMgr::I().GetLeftFoodNum();
        return src;
    }
};

/// Where the workers' day stands: work, meals or sleep.
class ConditionSchedule final : public ConditionGetterChecker
{
protected:
    // The state is read at this call and not kept, so the answer holds only for the moment of the
    // check.
    std::unique_ptr<Cfg::IConditionSrc> GetCheckSrc(const std::vector<Cfg::CmpExpression>& /*filter*/) override
    {
        auto src = std::make_unique<XCfg::ConditionWorkerSchedule>();
        src->Type = City::CityWorkerModel::I().GetScheduleState();
        return src;
    }
};

/// The rules by condition type, made at first use.
const std::map<int, std::unique_ptr<IConditionTypeCheck>>& Checkers()
{
    // Built once and never deleted, so the rules are not destroyed at program exit. Every caller
    // shares the same rule objects; a field added to a rule would carry over from one check to the
    // next.
    static const auto* const checkers = [] {
        auto* table = new std::map<int, std::unique_ptr<IConditionTypeCheck>>();
        // A new condition type needs its entry here, or Check answers false for it and
        // ConditionDesc gives no text. Should two names have the same id, the later line replaces
        // the earlier rule.
        const XCfg::ConditionName& names = XCfg::ConditionName::I();
        (*table)[names.ConditionAsset()] = std::make_unique<ConditionAsset>();
        (*table)[names.ConditionFTEFinish()] = std::make_unique<ConditionFTEFinish>();
        (*table)[names.ConditionBuilding()] = std::make_unique<ConditionBuilding>();
        (*table)[names.ConditionCityUnit()] = std::make_unique<ConditionCityUnit>();
        (*table)[names.ConditionGivingFood()] = std::make_unique<ConditionGivingFood>();
        (*table)[names.ConditionWorkerSchedule()] = std::make_unique<ConditionSchedule>();
        (*table)[names.ConditionChapterQuest()] = std::make_unique<ConditionChapterQuest>();
        (*table)[names.ConditionExplorationResearch()] = std::make_unique<ConditionExploration>();
        return table;
    }();
    return *checkers;
}

// The table keeps ownership of the rule. Callers must test for null, the answer for an id without
// an entry.
IConditionTypeCheck* CheckerOf(int name)
{
    const auto& checkers = Checkers();
    const auto found = checkers.find(name);
    return found == checkers.end() ? nullptr : found->second.get();
}

} // namespace

// The subclass supplies the values and the filters judge them; the counter is not read. Without a
// source the check fails even when there are no filters, while a source with no filters passes.
bool ConditionGetterChecker::CheckCondition(const Cfg::Condition& condition)
{
    const std::unique_ptr<Cfg::IConditionSrc> src = GetCheckSrc(condition.Filters);
    return src && ConditionUtil::Check(condition.Filters, *src);
}

// Finds the count from which further matches cannot change the answer, which works because the
// count only grows. For a Value of 3, "at least" is settled as true at 3 and "less than" as false
// at 3; "greater than" and "not equal" become true at 4, "at most" and "equal" false at 4.
bool ConditionRangerChecker::CmpFinishAt(const Cfg::CmpExpression& counter, std::int64_t& maxVal, bool& result)
{
    const std::string_view op = counter.Op;
    // A counter without a field name is met by the first match. With no match at all, the
    // comparison at the end of CheckCondition decides.
    if (counter.FieldName.empty()) {
        maxVal = 1;
        result = true;
    } else if (op == Cfg::CmpExpression::OpGE) {
        maxVal = counter.Value;
        result = true;
    } else if (op == Cfg::CmpExpression::OpLE || op == Cfg::CmpExpression::OpEQ) {
        // Equality cannot be settled at Value itself, since one more match would still break it.
        maxVal = counter.Value + 1;
        result = false;
    } else if (op == Cfg::CmpExpression::OpNE || op == Cfg::CmpExpression::OpGT) {
        maxVal = counter.Value + 1;
        result = true;
    } else if (op == Cfg::CmpExpression::OpLT) {
        maxVal = counter.Value;
        result = false;
    } else {
        // A limit of 0 is reached without any match, so CheckCondition, which does not look at the
        // return value, still ends with false.
        maxVal = 0;
        result = false;
        D::Error("ConditionRangerChecker.CmpFinishAt failed,op:" + counter.Op);
        return false;
    }
    return true;
}

// Counts matches only as far as the answer needs, then takes either the settled answer or an exact
// comparison.
bool ConditionRangerChecker::CheckCondition(const Cfg::Condition& condition)
{
    std::int64_t maxVal = 0;
    bool result = false;
    CmpFinishAt(condition.Counter, maxVal, result);
    std::int64_t successCnt = 0;
    // The lambda holds references to the locals here, so RangeConditionSrc must call it before
    // returning and never store it.
    RangeConditionSrc([&](const Cfg::IConditionSrc& src) {
        if (ConditionUtil::Check(condition.Filters, src)) {
            ++successCnt;
        }
        // Also evaluated after a candidate that did not match, so a limit of 0 or less stops at
        // the first candidate.
        return successCnt < maxVal;
    });
    // Reaching the limit gives the settled answer. Otherwise the candidates ran out and the count
    // is exact: for "equal 3", three matches stay below the limit of 4 and 3 == 3 holds; for "at
    // least 3", two matches give false.
    if (successCnt >= maxVal) {
        return result;
    }
    return ConditionUtil::ValueComparer(condition.Counter.Op, successCnt, condition.Counter.Value);
}

std::unique_ptr<Cfg::IConditionSrc> ConditionAsset::GetCheckSrc(const std::vector<Cfg::CmpExpression>& filter)
{
    const Cfg::CmpExpression* id = ConditionUtil::GetFilter(filter, "cfgID");
    // The null source makes CheckCondition fail, since no amount can be looked up without an id.
    if (!id) {
        D::Error("ConditionAsset filter:{0} 没有提供cfgID字段", FilterText(filter));
        return nullptr;
    }
    auto src = std::make_unique<XCfg::ConditionAsset>();
    // ConditionUtil::Check asks the source for the field of each filter, "cfgID" included, so the
    // id goes in beside the amount.
    src->CfgID = id->Value;
    src->CurNum = PlayerAssetMgr::I().GetPlayerAssetNum(id->Value);
    return src;
}

std::string ConditionAsset::ConditionToLocalization(const Cfg::Condition& condition)
{
    std::int64_t assetId = 0;
    std::int64_t amount = 0;
    // When a field is repeated the last value wins here, whereas GetFilter returns the first.
    for (const Cfg::CmpExpression& expression : condition.Filters) {
        if (expression.FieldName == "cfgID") {
            assetId = expression.Value;
        } else if (expression.FieldName == "curNum") {
            amount = expression.Value;
        }
    }
    Ptr<XCfg::Asset> row;
    if (ConfigUtil::AssetId2Type(assetId) == AssetConfigType::Rss) {
        row = XCfg::Rss::I().Get(assetId);
    } else {
        row = XCfg::Item::I().Get(assetId);
    }
    // The row is tested before ShowName is read, as it may be null. A missing row and a row
    // without a text id both leave the name empty.
    const std::string name = row && !row->ShowName.Id.empty() ? LocalizationMgr::Get(row->ShowName.Id) : "";
    // A single piece has its own text without a number. Without a "curNum" filter the amount stays
    // 0 and takes the text below.
    if (amount == 1) {
        return LocalizationMgr::Format("LC_TIP_condition_asset_name_tip", name);
    }
    return LocalizationMgr::Format("LC_TIP_condition_asset_tip", name, amount);
}

namespace ConditionChecker {

bool Check(const Cfg::Condition* condition)
{
    if (!condition) {
        return true;
    }
    IConditionTypeCheck* checker = CheckerOf(condition->Name);
    return checker && checker->CheckCondition(*condition);
}

bool Check(const std::vector<Cfg::Condition>* conditions, const Cfg::Condition*& failedCondition)
{
    // Cleared first, so that a pointer from an earlier call does not survive a success.
    failedCondition = nullptr;
    if (!conditions) {
        return true;
    }
    for (const Cfg::Condition& condition : *conditions) {
        if (!Check(&condition)) {
            // Points into the caller's vector, so it is valid only while that vector lives
            // unchanged.
            failedCondition = &condition;
            return false;
        }
    }
    return true;
}

// Does not check the condition. Of the rules in the table, only those for assets and buildings
// have a text; the others inherit an empty one.
std::string ConditionDesc(const Cfg::Condition* condition)
{
    IConditionTypeCheck* checker = condition ? CheckerOf(condition->Name) : nullptr;
    return checker ? checker->ConditionToLocalization(*condition) : std::string();
}

} // namespace ConditionChecker

namespace ConditionUtil {

const Cfg::CmpExpression* GetFilter(const Cfg::Condition& condition, std::string_view filedName)
{
    return GetFilter(condition.Filters, filedName);
}

// Returns the first expression with that field name, whatever its operator. The pointer leads into
// the given list and must not outlive it; null means no such field.
const Cfg::CmpExpression* GetFilter(const std::vector<Cfg::CmpExpression>& filter, std::string_view fieldName)
{
    for (const Cfg::CmpExpression& expression : filter) {
        if (expression.FieldName == fieldName) {
            return &expression;
        }
    }
    return nullptr;
}

// All expressions must hold, and an empty list passes. A field may come twice to form a range:
// with "at least 2" and "at most 5", a value of 6 passes the first and fails the second.
bool Check(const std::vector<Cfg::CmpExpression>& filter, const Cfg::IConditionSrc& src)
{
    for (const Cfg::CmpExpression& expression : filter) {
        std::int64_t value = 0;
        if (!src.GetFieldValue(expression.FieldName, value)) {
            D::Error("ConditionUtil.Check failed,exp.FieldName:{0},src:{1}", expression.FieldName,
                     SimpleTypeName(typeid(src)));
            return false;
        }
        if (!ValueComparer(expression.Op, value, expression.Value)) {
            return false;
        }
    }
    return true;
}

// The current value stands on the left and the target on the right; swapping them would turn the
// ordered comparisons round. An unknown operator fails without a log entry here.
bool ValueComparer(std::string_view op, std::int64_t curVal, std::int64_t targetVal)
{
    if (op == Cfg::CmpExpression::OpGE) {
        return curVal >= targetVal;
    }
    if (op == Cfg::CmpExpression::OpGT) {
        return curVal > targetVal;
    }
    if (op == Cfg::CmpExpression::OpLE) {
        return curVal <= targetVal;
    }
    if (op == Cfg::CmpExpression::OpLT) {
        return curVal < targetVal;
    }
    if (op == Cfg::CmpExpression::OpEQ) {
        return curVal == targetVal;
    }
    if (op == Cfg::CmpExpression::OpNE) {
        return curVal != targetVal;
    }
    return false;
}

} // namespace ConditionUtil
} // namespace Q7::ScriptGame
