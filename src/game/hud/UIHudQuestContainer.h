#pragma once

#include "engine/streams/Disposable.h"
#include "game/Fwd.h"
#include "game/kit/redpoint/RedPointUnit.h"
#include "ui/view/UIView.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIContainer.h"

namespace cspb {
class ChapterQuestNtf;
class PlayerQuest;
} // namespace cspb

namespace Q7::ScriptGame {

struct UIHudQuestContainerView : UIView
{
    UIHudQuestContainerView() : UIView("HUD/Prefab/Container/UIHudQuestContainer") {}

    UIBind<QELText> QuestContent{this, "QuestBg/QuestContent"};
    UIBind<Node> ChapterTasksGetTips{this, "QuestBg/ChapterTasksGetTips"};
    UIBind<RedPointUnit> GoRedPoint{this, "QuestIcon/GoRedPoint"};
    UIClick OnClickCurQuestClick{this, "QuestBg"};
    UIClick OnClickQuestIconClick{this, "QuestIcon"};
};

/// The HUD's chapter quest: the first quest of the chapter with its progress, a mark when a reward waits, and the
/// badge with the count of waiting rewards. A tap on the quest draws what is ready; a tap on the icon opens the
/// chapter's quests. Main thread only.
class UIHudQuestContainer final : public UIContainerOf<UIHudQuestContainerView>
{
public:
    /// Shows the chapter's first quest, the chapter's reward once every quest is done, or that all chapters are.
    void SetCurQuestInfo();

protected:
    void OnLoad(const Ptr<UIData>& data) override;
    void OnRefresh(const Ptr<UIData>& data) override;
    void OnRegisterEvents() override;
    void OnShown(const Ptr<UIData>& data) override;
    void OnHidden() override;
    void OnDestroyed() override;

private:
    void OnChapterTaskInfoChange(const cspb::ChapterQuestNtf& ntf);
    void OnClickCurQuestClick();
    void OnClickQuestIconClick();
    /// Flies the rewards of the shown quest from its text to their places on the HUD.
    void ShowFlyIcon();
    void SetTipsShown(bool shown);

    Ptr<cspb::PlayerQuest> m_CurQuest;
    Ref<RedPointUnit> m_RedPointUnit;
    engine::Disposable m_disposable;
};

} // namespace Q7::ScriptGame
