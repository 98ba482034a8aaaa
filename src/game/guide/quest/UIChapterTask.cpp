/*
 * Shows the chapter task manager's state in a pop-up window and sends the request that draws the
 * chapter's reward. A refresh, whether from the window or from a notification, goes through
 * `RefreshContent`, which copies the ordered quests and sets the item counts; the two list views
 * then ask for their rows by index through callbacks. The window keeps its own chapter row and
 * quest list, so the callbacks read those and not the manager.
 */
#include "game/guide/quest/UIChapterTask.h"

#include "config/store/RowOrNone.h"
#include "config/tables/quests.h"
#include "core/localization/LocalizationMgr.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "engine/scene/Node.h"
#include "game/guide/quest/ChapterTaskItemComponent.h"
#include "game/guide/quest/ChapterTaskMgr.h"
#include "game/kit/config/ConfigUtil.h"
#include "game/kit/helpers/UIItemComponent.h"
#include "game/kit/i18n/I18nUtils.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/chapter_quest.h"
#include "protocol/messages/common.h"
#include "script/tips/FloatTips.h"
#include "ui/helpers/Images.h"
#include "ui/lists/QELLoopListViewItem.h"

namespace Q7::ScriptGame::ChapterTask {
namespace {

constexpr std::int64_t kTipDisplayKey = 15111053;

Ptr<XCfg::Chapter> ChapterRow(std::int32_t id)
{
    // Id 0 stands for no chapter, as the manager sets it when all are finished, so no lookup is
    // made.
    return id != 0 ? ConfigUtil::GetChapterRow(id) : nullptr;
}

} // namespace

UIChapterTask::UIChapterTask()
{
    m_WndType = WndType::PopUp;
}

void UIChapterTask::OnLoad()
{
    V->OnCloseBtnClick = {this, &UIChapterTask::OnCloseClickSelf};
    V->OnChapterRewardBtnClick = {this, &UIChapterTask::OnRewardBtnClick};
    // Both lists start empty; `RefreshContent` gives them their counts once there is data.
    V->ScrollView->InitListView(0, {this, &UIChapterTask::OnGetTaskItem});
    V->ChapterScrollView->InitListView(0, {this, &UIChapterTask::OnGetChapterRewardItem});
}

void UIChapterTask::OnRegisterEvents()
{
    // One subscription for each showing: the last one goes at hide.
    m_disposable.Dispose();
    m_disposable = ChapterTaskMgr::I().OnGetChapterQuest().Subscribe(this, &UIChapterTask::OnChapterQuest);
}

void UIChapterTask::OnChapterQuest(const cspb::ChapterQuestNtf& /*ntf*/)
{
    if (IsActive()) {
        RefreshContent();
    }
}

void UIChapterTask::OnRefresh()
{
    RefreshContent();
}

void UIChapterTask::RefreshContent()
{
    // There is nothing to fill while the window has no view.
    if (!V) {
        return;
    }
    const ChapterTaskMgr& tasks = ChapterTaskMgr::I();
    // Without a row (all chapters done, say) the header and the chapter's rewards keep what they showed.
    if (const Ptr<XCfg::Chapter> chapter = ChapterRow(tasks.CurrChapterCfgId())) {
        // Compared before the id is overwritten. The reward list is rebuilt only for another
        // chapter, while the header is set on each refresh.
        const bool changed = chapter->Id != m_currChapterCfgId;
        m_currChapter = chapter;
        m_currChapterCfgId = chapter->Id;
        if (changed) {
            V->ChapterScrollView->SetListItemCount(static_cast<int>(chapter->Rewards.size()), true, true);
        }
        V->ChapterDesc->SetText(LocalizationMgr::Format("LC_QUEST_chapter_fort", chapter->Fort) +
                                I18nUtils::ToLocalization(chapter->Name, chapter));
        ResourceMgr::LoadImage(V->BannerImg, ToDisplayKeyAssetPath(chapter->Banner, DisplayKeyType::Image));
    }

    // The copy gives the rows an index, which the manager's set does not offer, and must be in
    // place before the count is set, as the row callback reads it.
    m_TaskList.assign(tasks.GetChapterTaskData().begin(), tasks.GetChapterTaskData().end());
    V->ScrollView->SetListItemCount(static_cast<int>(m_TaskList.size()), true, true);

    const bool drawable = tasks.IsCurChapterRewardFinsh();
    V->ChapterGotRewText->SetText(
        LocalizationMgr::Get(drawable ? "LC_QUEST_chapter_reward_receive_desc" : "LC_MENU_button_get"));
    // Grey is only the look here; the click handler tests the same flag for itself.
    UIHelper::SetItemGrey(V->GoChapterRewardBtn, !drawable);
}

Ref<QELLoopListViewItem> UIChapterTask::OnGetTaskItem(QELLoopListView& list, int index)
{
    // With three quests, indexes 0 to 2 get a row and 3 gets none.
    if (index < 0 || index >= static_cast<int>(m_TaskList.size())) {
        return nullptr;
    }
    const Ptr<cspb::PlayerQuest>& quest = m_TaskList[static_cast<std::size_t>(index)];
    // A locked row is the bare prefab: it is given no quest data.
    if (quest->state == cspb::QuestState::QuestStateNone) {
        return list.NewListViewItem("LockItem");
    }
    const Ref<QELLoopListViewItem> item = list.NewListViewItem("TaskItem");
    if (!item) {
        return nullptr;
    }
    if (const Ref<ChapterTaskItemComponent> row = item->GetNode()->GetComponent<ChapterTaskItemComponent>()) {
        row->SetItemData(item, quest);
    }
    return item;
}

Ref<QELLoopListViewItem> UIChapterTask::OnGetChapterRewardItem(QELLoopListView& list, int index)
{
    // Unlike the task rows, the item is created before the index is checked, so an index out of
    // range yields an unfilled cell.
    const Ref<QELLoopListViewItem> item = list.NewListViewItem("C_Item");
    if (!item || !m_currChapter || index < 0 || index >= static_cast<int>(m_currChapter->Rewards.size())) {
        return item;
    }
    if (const Ref<UIItemComponent> cell = item->GetNode()->GetComponent<UIItemComponent>()) {
        const XCfg::AssetAdd& reward = m_currChapter->Rewards[static_cast<std::size_t>(index)];
        cell->SetItem(reward.Id, reward.Val, V->ScrollRectFilter, true);
    }
    return item;
}

void UIChapterTask::OnRewardBtnClick()
{
    // Asks the manager again at the click instead of relying on what the last refresh showed.
    if (!ChapterTaskMgr::I().IsCurChapterRewardFinsh()) {
        FloatTips::I().FloatMsg(LocalizationMgr::Get("LC_QUEST_chapter_reward_receive_tips"),
                                FloatTips::TipsType::Normal, kTipDisplayKey);
        return;
    }
    cspb::ChapterQuestDrawChapterRewardReq request;
    // Names the chapter this window shows. The window then closes without waiting for an answer.
    request.chapterID = m_currChapterCfgId;
    MessageMgr::Send(request);
    OnCloseClickSelf();
}

void UIChapterTask::OnHidden()
{
    // Ends the updates while the window is hidden; `OnRegisterEvents` subscribes again.
    m_disposable.Dispose();
}

void UIChapterTask::OnDestroyed()
{
    m_currChapter = nullptr;
    m_TaskList.clear();
    // Back to 0, so that the next chapter counts as changed and its reward list is filled again.
    m_currChapterCfgId = 0;
    m_disposable.Dispose();
    // The view may be missing here, so the handlers are cleared only if it exists.
    if (V) {
        V->OnCloseBtnClick = {};
        V->OnChapterRewardBtnClick = {};
    }
}

} // namespace Q7::ScriptGame::ChapterTask
