/*
 * Shows where the player stands in the chapter's quests and lets a tap draw what is ready. All
 * state comes from ChapterTaskMgr: a refresh or a chapter quest notice runs SetCurQuestInfo, which
 * picks the text and the reward mark and remembers the quest in m_CurQuest. The tap handler asks
 * the manager the same questions in nearly the same order, so that it acts on what is shown. Taps
 * only send requests; the text changes when the next notice comes in. The subscription is held in
 * m_disposable and ends on hiding or destruction.
 */
#include "game/hud/UIHudQuestContainer.h"

#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "config/store/RowOrNone.h"
#include "config/tables/quests.h"
#include "core/localization/LocalizationMgr.h"
#include "core/log/D.h"
#include "engine/scene/Node.h"
#include "game/guide/quest/ChapterTaskMgr.h"
#include "game/guide/quest/UIChapterTask.h"
#include "game/hud/reward/FlyIconMgr.h"
#include "game/kit/config/ConfigUtil.h"
#include "game/kit/i18n/I18nUtils.h"
#include "game/kit/redpoint/RedPointNode.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/chapter_quest.h"
#include "protocol/messages/common.h"
#include "script/tips/FloatTips.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame {
namespace {

using ChapterTask::ChapterTaskMgr;
using cspb::QuestState;

constexpr std::int64_t kTipDisplayKey = 15111053;
constexpr const char* kCompleteTips = "LC_QUEST_chapter_complete_tips";

} // namespace

void UIHudQuestContainer::OnLoad(const Ptr<UIData>& /*data*/)
{
    SetTipsShown(false);
    m_RedPointUnit = V->GoRedPoint;
    V->OnClickCurQuestClick = {this, &UIHudQuestContainer::OnClickCurQuestClick};
    V->OnClickQuestIconClick = {this, &UIHudQuestContainer::OnClickQuestIconClick};
}

void UIHudQuestContainer::OnRefresh(const Ptr<UIData>& data)
{
    UIContainerOf::OnRefresh(data);
    SetCurQuestInfo();
}

void UIHudQuestContainer::OnRegisterEvents()
{
    // Dropping the earlier subscription first leaves only one, even if registration runs again.
    m_disposable.Dispose();
    m_disposable =
        ChapterTaskMgr::I().OnGetChapterQuest().Subscribe(this, &UIHudQuestContainer::OnChapterTaskInfoChange);
}

void UIHudQuestContainer::OnShown(const Ptr<UIData>& data)
{
    UIContainerOf::OnShown(data);
    if (m_RedPointUnit) {
        // The badge gets a function, not a number, so the count is read from the manager at the
        // time it is worked out. OnChapterTaskInfoChange marks the badge dirty when that count may
        // have changed.
        m_RedPointUnit->SetRedPointCaculateFunc(std::string(RedPointNodeNameDef::HudQuest),
                                                [] { return ChapterTaskMgr::I().GetAvailableRewardTaskCount(); });
    }
}

void UIHudQuestContainer::OnHidden()
{
    m_disposable.Dispose();
}

void UIHudQuestContainer::OnDestroyed()
{
    m_disposable.Dispose();
    if (V) {
        V->OnClickCurQuestClick = {};
        V->OnClickQuestIconClick = {};
    }
    m_RedPointUnit = nullptr;
    m_CurQuest = nullptr;
}

void UIHudQuestContainer::SetTipsShown(bool shown)
{
    if (V && V->ChapterTasksGetTips) {
        V->ChapterTasksGetTips->SetLocalScale(shown ? Vector3(1, 1, 1) : Vector3(0, 0, 0));
    }
}

// The order of the checks decides what wins: no quest at all, then a finished game of chapters,
// then a waiting chapter reward, and only then the quest's own state.
void UIHudQuestContainer::SetCurQuestInfo()
{
    if (!V) {
        return;
    }
    const ChapterTaskMgr& tasks = ChapterTaskMgr::I();
    m_CurQuest = tasks.GetFirstTask();
    if (!m_CurQuest) {
        if (tasks.IsFinshAllTask()) {
            V->QuestContent->SetText(LocalizationMgr::Get(kCompleteTips));
            SetTipsShown(false);
        } else {
            V->QuestContent->SetText("");
        }
        return;
    }
    const Ptr<XCfg::Chapter> chapter = ConfigUtil::GetChapterRow(tasks.CurrChapterCfgId());
    const Ptr<XCfg::ChapterQuest> quest = ConfigUtil::GetChapterQuestRow(m_CurQuest->cfgID);
    // Without a config row there is neither a goal count nor a description to show, so the old
    // text stays and the gap is logged.
    if (!quest) {
        D::Error("ChapterQuest cfgID:::{0} is not exist", m_CurQuest->cfgID);
        return;
    }
    if (tasks.IsFinshAllTask()) {
        V->QuestContent->SetText(LocalizationMgr::Get(kCompleteTips));
        return;
    }
    // The chapter row is needed just for this label; if it is missing, the quest's own line is
    // shown instead.
    if (tasks.IsCurChapterRewardFinsh() && chapter) {
        // The chapter's label ends in the space that the task window joins it by; the panel sets its own.
        V->QuestContent->SetText(TrimEnd(LocalizationMgr::Format("LC_QUEST_chapter_fort", chapter->Fort)) + " " +
                                 I18nUtils::ToLocalization(chapter->Name, chapter));
        SetTipsShown(true);
        return;
    }
    if (m_CurQuest->state == QuestState::QuestStateTracing) {
        SetTipsShown(false);
    } else if (m_CurQuest->state == QuestState::QuestStateNotReward) {
        SetTipsShown(true);
    } else {
        // A quest in any other state hides the mark and keeps the text that was there.
        SetTipsShown(false);
        return;
    }
    // A quest with 2 of 5 done reads "(2/5) " followed by its localized description.
    V->QuestContent->SetText(
        Format("({0}/{1}) {2}", m_CurQuest->cnt, quest->Count, I18nUtils::ToLocalization(quest->Desc, quest)));
}

// The notice's content is not used. Everything is read again from ChapterTaskMgr, which must
// already hold the new state by then.
void UIHudQuestContainer::OnChapterTaskInfoChange(const cspb::ChapterQuestNtf& /*ntf*/)
{
    if (!IsActive()) {
        return;
    }
    SetCurQuestInfo();
    if (m_RedPointUnit) {
        m_RedPointUnit->MarkDirty();
    }
}

void UIHudQuestContainer::OnClickCurQuestClick()
{
    const ChapterTaskMgr& tasks = ChapterTaskMgr::I();
    if (tasks.IsFinshAllTask()) {
        FloatTips::I().FloatMsg(LocalizationMgr::Get(kCompleteTips), FloatTips::TipsType::Normal, kTipDisplayKey);
        return;
    }
    // The chapter's reward comes before the quest's, and it is drawn by chapter id, so it works
    // without an m_CurQuest.
    if (tasks.IsCurChapterRewardFinsh()) {
        cspb::ChapterQuestDrawChapterRewardReq request;
        request.chapterID = tasks.CurrChapterCfgId();
        MessageMgr::Send(request);
        return;
    }
    if (!m_CurQuest) {
        return;
    }
    if (m_CurQuest->state == QuestState::QuestStateTracing) {
        // Quests do not yet lead the player to the place where they are done.
        FloatTips::I().FloatMsg(LocalizationMgr::Get("LC_MENU_no_shortcut"), FloatTips::TipsType::Normal,
                                kTipDisplayKey);
    } else if (m_CurQuest->state == QuestState::QuestStateNotReward) {
        cspb::ChapterQuestDrawRewardReq request;
        request.questID = m_CurQuest->cfgID;
        MessageMgr::Send(request);
        // The icons fly as soon as the request is sent, without waiting for an answer. m_CurQuest
        // still points to the rewarded quest here, and ShowFlyIcon reads the rewards from its row.
        ShowFlyIcon();
    }
}

void UIHudQuestContainer::ShowFlyIcon()
{
    const Ptr<XCfg::ChapterQuest> quest = m_CurQuest ? ConfigUtil::GetChapterQuestRow(m_CurQuest->cfgID) : nullptr;
    if (!quest || !V->QuestContent) {
        return;
    }
    // Taken once, so that all the rewards set out from the same point.
    const Vector3 from = V->QuestContent->GetNode()->Position();
    for (const XCfg::AssetAdd& reward : quest->Rewards) {
        FlyIcon::FlyIconMgr::I().ShowFromUI(reward.Id, reward.Val, from);
    }
}

void UIHudQuestContainer::OnClickQuestIconClick()
{
    // With every chapter done, the tip takes the place of the quest window.
    if (ChapterTaskMgr::I().IsFinshAllTask()) {
        FloatTips::I().FloatMsg(LocalizationMgr::Get(kCompleteTips), FloatTips::TipsType::Normal, kTipDisplayKey);
        return;
    }
    WndMgr::Show<ChapterTask::UIChapterTask>();
}

} // namespace Q7::ScriptGame
