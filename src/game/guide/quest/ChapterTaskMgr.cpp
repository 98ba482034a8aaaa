/*
 * Takes in each chapter quest notification and turns it into an ordered list of quests and a count
 * of waiting rewards. Quests without show conditions go straight into the list; the others wait in
 * `m_ConditonQuests` until their conditions hold, and may be listed as locked meanwhile. The set
 * keeps the display order and the dictionary finds the same records by id, so both change
 * together. The intake, the two condition passes and the count run in that order, since the later
 * steps read what the earlier ones left.
 */
#include "game/guide/quest/ChapterTaskMgr.h"

#include "config/records/Condition.h"
#include "config/store/RowOrNone.h"
#include "config/tables/conditions.h"
#include "config/tables/quests.h"
#include "core/log/D.h"
#include "game/kit/config/ConditionChecker.h"
#include "game/kit/config/ConfigUtil.h"
#include "game/kit/redpoint/RedPointMgr.h"
#include "game/kit/redpoint/RedPointNode.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/chapter_quest.h"
#include "protocol/messages/common.h"

#include <vector>

namespace Q7::ScriptGame::ChapterTask {
namespace {

using cspb::PlayerQuest;
using cspb::QuestState;

std::int32_t FortOf(const PlayerQuest& quest)
{
    // A quest without a config row sorts as `Fort` 0.
    const Ptr<XCfg::ChapterQuest> row = ConfigUtil::GetChapterQuestRow(quest.cfgID);
    return row ? row->Fort : 0;
}

/// The place of a state in the list: lower comes first.
int Rank(QuestState state)
{
    switch (state) {
    case QuestState::QuestStateNotReward:
        return 0;
    case QuestState::QuestStateTracing:
        return 1;
    case QuestState::QuestStateNone:
        return 2;
    default:
        // Drawn quests land here, as does any state not named above.
        return 3;
    }
}

int Sign(std::int64_t difference)
{
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

/// The set orders by the state a record had when it went in, so a change of state goes into a copy.
Ptr<PlayerQuest> WithState(const Ptr<PlayerQuest>& quest, QuestState state)
{
    const Ptr<PlayerQuest> copy = New<PlayerQuest>();
    copy->cfgID = quest->cfgID;
    copy->cnt = quest->cnt;
    copy->state = state;
    return copy;
}

bool AllHold(const XCfg::ChapterQuest& row, const Cfg::Condition*& failed)
{
    // Cleared first, so that the caller never reads a leftover pointer.
    failed = nullptr;
    return ConditionChecker::Check(&row.UpgradeCondition, failed);
}

} // namespace

int ChapterTaskMgr::QuestCompare::Compare(const Ptr<PlayerQuest>& left, const Ptr<PlayerQuest>& right)
{
    if (left->state != right->state) {
        return Sign(Rank(left->state) - Rank(right->state));
    }
    // Widened before the subtraction, so that two values far apart cannot overflow and flip the
    // order.
    if (const int byFort = Sign(static_cast<std::int64_t>(FortOf(*left)) - FortOf(*right)); byFort != 0) {
        return byFort;
    }
    return Sign(static_cast<std::int64_t>(left->cfgID) - right->cfgID);
}

void ChapterTaskMgr::Init()
{
    // `DeInit` disposes both streams, so a new start needs fresh ones.
    m_GetChapterQuest = {};
    m_ChapterIdChange = {};
    MessageMgr::RegisterMsg(this, &ChapterTaskMgr::OnRecieveChapterTaskNtf);
}

void ChapterTaskMgr::DeInit()
{
    MessageMgr::UnregisterMsg(this);
    m_GetChapterQuest.Dispose();
    m_ChapterIdChange.Dispose();
    m_ChapterTaskDatas.clear();
    m_ChapterTaskDataDic.clear();
    m_ConditonQuests.clear();
    m_IsCurChapterRewardFinsh = true;
    m_IsFinshAllTask = false;
    m_CurChapterCfgId = 0;
    // Goes through the setter, so that the badge is marked if a count was showing.
    SetAvailableRewardCount(0);
}

Ptr<PlayerQuest> ChapterTaskMgr::GetFirstTask() const
{
    return m_ChapterTaskDatas.empty() ? nullptr : *m_ChapterTaskDatas.begin();
}

Ptr<PlayerQuest> ChapterTaskMgr::GetTaskById(std::int32_t id) const
{
    const auto found = m_ChapterTaskDataDic.find(id);
    return found == m_ChapterTaskDataDic.end() ? nullptr : found->second;
}

void ChapterTaskMgr::OnRecieveChapterTaskNtf(const cspb::ChapterQuestNtf& ntf)
{
    if (ntf.isAllFinish) {
        m_CurChapterCfgId = 0;
        m_IsFinshAllTask = true;
        SetAvailableRewardCount(0);
        ClearChapterData();
    } else {
        // A full notification replaces the known quests; a partial one is merged into them.
        if (ntf.isAll) {
            ClearChapterData();
        }
        const std::int32_t previous = m_CurChapterCfgId;
        m_CurChapterCfgId = ntf.chapterID;
        for (const Ptr<PlayerQuest>& quest : ntf.quests) {
            // The check itself lists a quest that has no conditions. One that has them comes back
            // true even if it is already listed, and the passes below list it again from the new
            // record.
            if (quest && CheckSatisfyShowCondition(quest)) {
                m_ConditonQuests[quest->cfgID] = quest;
            }
        }
        // Unlocked quests must be listed before the lock pass, which looks up prerequisites in the
        // list. The count needs the result of both.
        CheckSatisfyQuestCondition();
        CheckLockConditionQuest();
        CountAvaiableRewardCount();
        if (ntf.chapterID != previous) {
            m_ChapterIdChange.OnNext(ntf.chapterID);
        }
    }
    // Sent last, so that a subscriber can read the finished state from the manager.
    m_GetChapterQuest.OnNext(ntf);
}

void ChapterTaskMgr::ClearChapterData()
{
    m_IsCurChapterRewardFinsh = true;
    m_ChapterTaskDatas.clear();
    m_ChapterTaskDataDic.clear();
    m_ConditonQuests.clear();
}

bool ChapterTaskMgr::CheckSatisfyShowCondition(const Ptr<PlayerQuest>& quest)
{
    const Ptr<XCfg::ChapterQuest> row = ConfigUtil::GetChapterQuestRow(quest->cfgID);
    if (!row) {
        D::Error("ChapterQuest cfg is null:{0},Please check config", quest->cfgID);
        return false;
    }
    // The conditions are not evaluated here: having one is enough to make the quest wait for the
    // passes that follow.
    if (!row->UpgradeCondition.empty()) {
        return true;
    }
    UpdateOrAddQuest(quest);
    m_ConditonQuests.erase(quest->cfgID);
    return false;
}

void ChapterTaskMgr::UpdateOrAddQuest(const Ptr<PlayerQuest>& quest)
{
    if (const auto known = m_ChapterTaskDataDic.find(quest->cfgID); known != m_ChapterTaskDataDic.end()) {
        // Found by pointer and not by key, because the new record may carry another state and so
        // another place in the order: a search with a finished record would miss the tracing one.
        std::erase_if(m_ChapterTaskDatas, [&](const Ptr<PlayerQuest>& listed) { return listed == known->second; });
    }
    m_ChapterTaskDataDic[quest->cfgID] = quest;
    m_ChapterTaskDatas.insert(quest);
}

void ChapterTaskMgr::CheckSatisfyQuestCondition()
{
    std::vector<std::int32_t> shown;
    for (const auto& [id, quest] : m_ConditonQuests) {
        const Ptr<XCfg::ChapterQuest> row = ConfigUtil::GetChapterQuestRow(id);
        const Cfg::Condition* failed = nullptr;
        if (!row || !AllHold(*row, failed)) {
            continue;
        }
        // A finished quest keeps its state. Any other is open now that its conditions hold, so it
        // is listed as tracing even if it arrived as `QuestStateNone`.
        const bool finished =
            quest->state == QuestState::QuestStateNotReward || quest->state == QuestState::QuestStateGotReward;
        UpdateOrAddQuest(finished ? quest : WithState(quest, QuestState::QuestStateTracing));
        shown.push_back(id);
    }
    // Erased after the loop, because erasing the current entry inside it would invalidate the
    // loop's iterator.
    for (const std::int32_t id : shown) {
        m_ConditonQuests.erase(id);
    }
}

// Lists a waiting quest as locked when the failed condition names a chapter quest that is already
// listed with a state above `QuestStateNone`. Say quest 12 waits for quest 11: once 11 is in
// progress, 12 appears locked, but while 11 is itself only locked, 12 stays hidden.
void ChapterTaskMgr::CheckLockConditionQuest()
{
    const XCfg::ConditionName& names = XCfg::ConditionName::I();
    std::vector<Ptr<PlayerQuest>> toShow;
    std::vector<std::int32_t> toRemove;
    for (const auto& [id, quest] : m_ConditonQuests) {
        const Ptr<XCfg::ChapterQuest> row = ConfigUtil::GetChapterQuestRow(id);
        if (!row) {
            continue;
        }
        const Cfg::Condition* failed = nullptr;
        if (AllHold(*row, failed)) {
            // With a `Count` of 3, a `cnt` of 3 makes the reward ready, and 2 leaves the quest in
            // progress.
            const bool done = quest->cnt == row->Count;
            toShow.push_back(WithState(quest, done ? QuestState::QuestStateNotReward : QuestState::QuestStateTracing));
            toRemove.push_back(id);
            continue;
        }
        if (!failed || failed->Name != names.ConditionChapterQuest()) {
            continue;
        }
        for (const Cfg::CmpExpression& filter : failed->Filters) {
            if (filter.FieldName != "questCfgID") {
                continue;
            }
            const Ptr<PlayerQuest> other = GetTaskById(static_cast<std::int32_t>(filter.Value));
            if (other && other->state > QuestState::QuestStateNone) {
                // The quest also stays in `m_ConditonQuests`, so that a later notification can
                // still unlock it.
                toShow.push_back(WithState(quest, QuestState::QuestStateNone));
                break;
            }
        }
    }
    // Applied after the loop, so that its lookups all see the same list, whatever the order of the
    // ids.
    for (const Ptr<PlayerQuest>& quest : toShow) {
        UpdateOrAddQuest(quest);
    }
    for (const std::int32_t id : toRemove) {
        m_ConditonQuests.erase(id);
    }
}

void ChapterTaskMgr::CountAvaiableRewardCount()
{
    // Passing through 0 marks the badge even when the count ends up unchanged: 2 becomes 0, then 2
    // again.
    SetAvailableRewardCount(0);
    int count = 0;
    bool finished = true;
    for (const Ptr<PlayerQuest>& quest : m_ChapterTaskDatas) {
        if (quest->state == QuestState::QuestStateNotReward) {
            ++count;
        } else if (quest->state != QuestState::QuestStateGotReward) {
            finished = false;
        }
    }
    // Two ready quests and a drawn one give 2 + 1 = 3. One ready and one locked give 1, because a
    // locked quest keeps the chapter open.
    if (finished) {
        ++count;
    }
    m_IsCurChapterRewardFinsh = finished;
    SetAvailableRewardCount(count);
}

void ChapterTaskMgr::SetAvailableRewardCount(int count)
{
    if (count == m_AvailableRewardsValue) {
        return;
    }
    m_AvailableRewardsValue = count;
    if (RedPointMgr::I().HasTree()) {
        RedPointMgr::I().MarkDirty(RedPointNodeNameDef::HudQuest);
    }
}

} // namespace Q7::ScriptGame::ChapterTask
