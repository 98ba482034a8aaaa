#pragma once

#include "core/module/SingletonModule.h"
#include "engine/streams/Subject.h"
#include "game/Fwd.h"

#include <cstdint>
#include <map>
#include <set>

namespace cspb {
class ChapterQuestNtf;
class PlayerQuest;
} // namespace cspb

namespace Q7::ScriptGame::ChapterTask {

/// The client's view of the current chapter's quests: which are listed, which are shown locked, in which order, and how
/// many rewards wait. The server sends the progress in `ChapterQuestNtf`; this manager sends nothing. Main thread only.
///
///     const Ptr<cspb::PlayerQuest> first = ChapterTaskMgr::I().GetFirstTask();
class ChapterTaskMgr final : public SingletonModule<ChapterTaskMgr>
{
public:
    /// Orders the listed quests: finished but not drawn first, then in progress, locked, and drawn last; within a
    /// state by the quest's `Fort`, and by config id where those are equal too, so that no two quests collapse.
    struct QuestCompare
    {
        /// -1, 0 or 1, as a comparer does.
        static int Compare(const Ptr<cspb::PlayerQuest>& left, const Ptr<cspb::PlayerQuest>& right);
        bool operator()(const Ptr<cspb::PlayerQuest>& left, const Ptr<cspb::PlayerQuest>& right) const
        {
            return Compare(left, right) < 0;
        }
    };
    using QuestSet = std::set<Ptr<cspb::PlayerQuest>, QuestCompare>;

    void Init() override;
    /// Also forgets the chapter, its flags and the count, so that the next account starts from nothing.
    void DeInit() override;

    /// The first listed quest, or none.
    Ptr<cspb::PlayerQuest> GetFirstTask() const;
    /// A listed quest; quests that still wait for their show conditions are not found.
    Ptr<cspb::PlayerQuest> GetTaskById(std::int32_t id) const;
    const QuestSet& GetChapterTaskData() const { return m_ChapterTaskDatas; }
    /// Quest rewards waiting, plus one for the chapter's reward once every quest is finished.
    int GetAvailableRewardTaskCount() const { return m_AvailableRewardsValue; }

    std::int32_t CurrChapterCfgId() const { return m_CurChapterCfgId; }
    bool IsFinshAllTask() const { return m_IsFinshAllTask; }
    bool IsCurChapterRewardFinsh() const { return m_IsCurChapterRewardFinsh; }

    /// Each notification after it was taken in.
    engine::Observable<const cspb::ChapterQuestNtf&> OnGetChapterQuest() const { return m_GetChapterQuest; }
    /// The new chapter's id, when a notification changes it.
    engine::Observable<std::int32_t> OnChapterIdChange() const { return m_ChapterIdChange; }

    void OnRecieveChapterTaskNtf(const cspb::ChapterQuestNtf& ntf);

private:
    void ClearChapterData();
    /// True when the quest must wait for its show conditions.
    bool CheckSatisfyShowCondition(const Ptr<cspb::PlayerQuest>& quest);
    void UpdateOrAddQuest(const Ptr<cspb::PlayerQuest>& quest);
    void CheckSatisfyQuestCondition();
    void CheckLockConditionQuest();
    void CountAvaiableRewardCount();
    /// Every change marks the HUD's quest badge dirty.
    void SetAvailableRewardCount(int count);

    QuestSet m_ChapterTaskDatas;
    std::map<std::int32_t, Ptr<cspb::PlayerQuest>> m_ChapterTaskDataDic;
    std::map<std::int32_t, Ptr<cspb::PlayerQuest>> m_ConditonQuests;
    bool m_IsCurChapterRewardFinsh = true;
    int m_AvailableRewardsValue = 0;
    bool m_IsFinshAllTask = false;
    std::int32_t m_CurChapterCfgId = 0;
    engine::Subject<const cspb::ChapterQuestNtf&> m_GetChapterQuest;
    engine::Subject<std::int32_t> m_ChapterIdChange;
};

} // namespace Q7::ScriptGame::ChapterTask
