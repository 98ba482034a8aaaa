#pragma once

#include "engine/streams/Disposable.h"
#include "game/Fwd.h"
#include "ui/lists/QELLoopListView.h"
#include "ui/pointer/ScrollRectFilter.h"
#include "ui/view/UIView.h"
#include "ui/widgets/images/QELRawImage.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <cstdint>
#include <vector>

namespace cspb {
class ChapterQuestNtf;
class PlayerQuest;
} // namespace cspb

namespace XCfg {
struct Chapter;
} // namespace XCfg

namespace Q7::ScriptGame::ChapterTask {

struct UIChapterTaskView : UIView
{
    UIChapterTaskView() : UIView("ChapterTask/Prefab/UIChapterTask") {}

    UIBind<QELText> TitleText{this, "titleBg/Title"};
    UIBind<QELRawImage> BannerImg{this, "Banner"};
    UIBind<QELText> ChapterDesc{this, "Banner/ChapterDesc"};
    UIBind<Node> GoChapterReward{this, "ChapterReward"};
    UIBind<QELLoopListView> ChapterScrollView{this, "ChapterReward/ChapterScrollView"};
    UIBind<QEL::ScrollRectFilter> ScrollRectFilter{this, "ChapterReward/ChapterScrollView"};
    UIBind<Node> GoChapterRewardBtn{this, "ChapterReward/RewardBtn"};
    UIBind<QELText> ChapterGotRewText{this, "ChapterReward/RewardBtn/Label"};
    UIBind<QELLoopListView> ScrollView{this, "ScrollView"};
    UIBind<QEL::ScrollRectFilter> ScrollRectFilterScrollView{this, "ScrollView"};
    UIClick OnCloseBtnClick{this, "titleBg/CloseBtn"};
    UIClick OnChapterRewardBtnClick{this, "ChapterReward/RewardBtn"};
};

/// The chapter's quests: its number, name and banner, the chapter reward with its draw button, and every listed quest
/// in the chapter task manager's order, locked ones as a locked row. It follows each notification while it is shown.
/// Main thread only.
class UIChapterTask final : public UIWndOf<UIChapterTaskView>
{
public:
    UIChapterTask();

    std::int32_t CurrChapterCfgId() const { return m_currChapterCfgId; }
    const std::vector<Ptr<cspb::PlayerQuest>>& TaskList() const { return m_TaskList; }

protected:
    void OnLoad() override;
    void OnRegisterEvents() override;
    void OnRefresh() override;
    void OnHidden() override;
    void OnDestroyed() override;

private:
    void RefreshContent();
    void OnChapterQuest(const cspb::ChapterQuestNtf& ntf);
    void OnRewardBtnClick();
    Ref<QELLoopListViewItem> OnGetTaskItem(QELLoopListView& list, int index);
    Ref<QELLoopListViewItem> OnGetChapterRewardItem(QELLoopListView& list, int index);

    Ptr<XCfg::Chapter> m_currChapter;
    std::vector<Ptr<cspb::PlayerQuest>> m_TaskList;
    std::int32_t m_currChapterCfgId = 0;
    engine::Disposable m_disposable;
};

} // namespace Q7::ScriptGame::ChapterTask
