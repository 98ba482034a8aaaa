/*
 * Follows the quests of the current chapter, whose id is 0 once no chapter is left. Recount stores
 * measured progress in `QuestCounts`, and StateOf derives a quest's state from that count and the
 * list of drawn quests. Tick sends only what moved, while SendChapter sends the whole chapter. The
 * draw requests judge by the stored counts and do not measure anew.
 */
#include "sandbox/city/rules/Quests.h"

#include "config/tables/quests.h"
#include "config/tables/traces.h"
#include "protocol/messages/chapter_quest.h"
#include "protocol/messages/common.h"

namespace sandbox::quests {
namespace {

std::vector<Ptr<XCfg::ChapterQuest>> QuestsOfChapter(const City& city)
{
    std::vector<Ptr<XCfg::ChapterQuest>> quests = city.Rows<XCfg::ChapterQuest>().All();
    std::erase_if(quests, [&](const auto& quest) { return quest->ChapterID != city.Journey.Chapter; });
    return quests;
}

cspb::QuestState StateOf(City& city, const XCfg::ChapterQuest& quest)
{
    // Checked first, since a drawn quest still has a full count and would otherwise look ready to
    // be drawn again.
    if (std::ranges::count(city.Journey.DrawnQuests, quest.Id)) {
        return cspb::QuestState::QuestStateGotReward;
    }
    return city.Journey.QuestCounts[quest.Id] >= quest.Count ? cspb::QuestState::QuestStateNotReward
                                                             : cspb::QuestState::QuestStateTracing;
}

void Send(City& city, const std::vector<Ptr<XCfg::ChapterQuest>>& quests, bool isAll)
{
    cspb::ChapterQuestNtf notice;
    notice.chapterID = city.Journey.Chapter;
    notice.isAll = isAll;
    notice.isAllFinish = city.Journey.Chapter == 0;
    for (const Ptr<XCfg::ChapterQuest>& row : quests) {
        const auto& quest = notice.quests.emplace_back(New<cspb::PlayerQuest>());
        quest->cfgID = row->Id;
        quest->cnt = city.Journey.QuestCounts[row->Id];
        quest->state = StateOf(city, *row);
    }
    city.Send(notice);
}

/// Progress never falls back. Returns the quests that moved.
std::vector<Ptr<XCfg::ChapterQuest>> Recount(City& city)
{
    std::vector<Ptr<XCfg::ChapterQuest>> moved;
    for (const Ptr<XCfg::ChapterQuest>& quest : QuestsOfChapter(city)) {
        int64_t& known = city.Journey.QuestCounts[quest->Id];
        // A quest whose count is full moves no more, and its measure (a look at every building) is not taken.
        if (known >= quest->Count) {
            continue;
        }
        // Capped at the goal, so a measure of 7 for a goal of 5 is stored as 5. A measure that
        // drops from 3 to 2 leaves the stored 3 alone.
        if (const int64_t count = std::min(Measure(city, quest->TraceID, quest->FilterArgs), quest->Count);
            count > known) {
            known = count;
            moved.push_back(quest);
        }
    }
    return moved;
}

void Reward(City& city, const XCfg::ChapterQuest& quest)
{
    // From here on StateOf reports the reward as received, which is what stops a second draw.
    city.Journey.DrawnQuests.push_back(quest.Id);
    city.Give(quest.Rewards);
    city.Count(city.Set<XCfg::TraceName>().TraceChapterQuestDrewMatch(), 1, quest.Id);
}

} // namespace

int64_t Measure(const City& city, int trace, const std::vector<int64_t>& filter)
{
    const auto& traces = city.Set<XCfg::TraceName>();
    // The filter holds the subject first and, for buildings, the least level second; when missing
    // they count as 0 and 1.
    const int64_t subject = filter.empty() ? 0 : filter[0];
    if (trace != traces.TraceBuildingCnt() && trace != traces.TraceBuildingMaxLv()) {
        return city.Counted(trace, subject);
    }
    const int64_t leastLevel = filter.size() > 1 ? filter[1] : 1;
    int64_t count = 0;
    int64_t highestLevel = 0;
    for (const Building& building : city.Buildings) {
        if (building.IsFinished && building.Kind == subject && building.Level >= leastLevel) {
            ++count;
            highestLevel = std::max<int64_t>(highestLevel, building.Level);
        }
    }
    // For finished buildings of the kind at levels 2, 3 and 5 and a least level of 3, the count is
    // 2 and the highest level 5.
    return trace == traces.TraceBuildingCnt() ? count : highestLevel;
}

void SendChapter(City& city)
{
    // Measured first, so a chapter just opened already shows what the player achieved before it.
    Recount(city);
    Send(city, QuestsOfChapter(city), true);
}

void OnDraw(City& city, const cspb::ChapterQuestDrawRewardReq& request)
{
    for (const Ptr<XCfg::ChapterQuest>& quest : QuestsOfChapter(city)) {
        if (quest->Id == request.questID && StateOf(city, *quest) == cspb::QuestState::QuestStateNotReward) {
            Reward(city, *quest);
            Send(city, {quest}, false);
        }
    }
}

void OnDrawChapter(City& city, const cspb::ChapterQuestDrawChapterRewardReq& request)
{
    const std::vector<Ptr<XCfg::ChapterQuest>> quests = QuestsOfChapter(city);
    const auto isOpen = [&](const auto& quest) { return StateOf(city, *quest) == cspb::QuestState::QuestStateTracing; };
    // Chapter 0 is refused apart, because after the last chapter it would equal the current one.
    // One quest still short of its goal is enough to refuse.
    if (request.chapterID == 0 || request.chapterID != city.Journey.Chapter || std::ranges::any_of(quests, isOpen)) {
        city.Refuse(Refusal::NotPossible);
        return;
    }
    // Rewards not yet drawn one by one are paid out along with the chapter's.
    for (const Ptr<XCfg::ChapterQuest>& quest : quests) {
        if (StateOf(city, *quest) == cspb::QuestState::QuestStateNotReward) {
            Reward(city, *quest);
        }
    }
    const Ptr<XCfg::Chapter> chapter = city.Rows<XCfg::Chapter>().Get(request.chapterID);
    // Chapters follow each other by Fort. After the last there is no next, the id becomes 0, and
    // the notice reports that all is finished.
    const Ptr<XCfg::Chapter> next = city.Rows<XCfg::Chapter>().GroupByFort(chapter->Fort + 1);
    city.Give(chapter->Rewards);
    city.Count(city.Set<XCfg::TraceName>().TraceChapterFinishMatch(), 1, chapter->Id);
    // Changed before sending, as SendChapter recounts and sends whichever chapter is current.
    city.Journey.Chapter = next ? next->Id : 0;
    SendChapter(city);
}

void Tick(City& city)
{
    if (const std::vector<Ptr<XCfg::ChapterQuest>> moved = Recount(city); !moved.empty()) {
        Send(city, moved, false);
    }
}

} // namespace sandbox::quests
