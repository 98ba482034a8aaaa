#pragma once

#include "base/math/Vector2.h"
#include "engine/scene/Component.h"
#include "game/Fwd.h"
#include "ui/Fwd.h"

#include <cstdint>
#include <vector>

namespace cspb {
class PlayerQuest;
} // namespace cspb

namespace engine {
class RectTransform;
} // namespace engine

namespace QEL::UI {
class QELImage;
class QELText;
} // namespace QEL::UI

namespace Q7::ScriptGame {
class UIItemComponent;
} // namespace Q7::ScriptGame

namespace Q7::ScriptGame::ChapterTask {

/// One quest row of the chapter task window: the quest's text, up to four rewards, its progress, and a button that
/// either points the player at the quest or draws its reward; a drawn quest shows its check mark instead. Main thread
/// only.
class ChapterTaskItemComponent final : public Component
{
public:
    /// The button's background while the quest is in progress, and while its reward waits.
    static constexpr int m_GotoBtnDisplayKey = 1511000276;
    static constexpr int m_ReceiveBtnDisplayKey = 1511000277;
    /// How far the rewards move up under a description of one line.
    static constexpr float kOneLineRaise = 9;
    static constexpr float kOneLineHeight = 40;
    static constexpr std::size_t kRewardCells = 4;

    static void RegisterType();

    void InitItem() {}
    /// Fills the row with a quest that is not locked.
    void SetItemData(const Ref<QELLoopListViewItem>& item, const Ptr<cspb::PlayerQuest>& quest);

    /// The cells that show the quest's rewards now, in order.
    std::vector<Ref<UIItemComponent>> UsedRewardItems() const;

    Ref<QELText> m_TaskDescText;
    Ref<RectTransform> m_RewardsRoot;
    std::vector<Ref<UIItemComponent>> m_RewardItems;
    Ref<RectTransform> m_ReceiveBtn;
    Ref<QELText> m_ReceiveBtnText;
    Ref<QELImage> m_ReceiveBtnBg;
    Ref<QELText> m_ProgressText;
    Ref<Node> m_Check;
    Ref<EventTriggerListener> m_eventTrigger;
    Ref<ScrollRectFilter> m_ScrollRectFilter;

protected:
    void Awake() override;

private:
    void SetButton(int state);
    void OnGotoClick();
    void OnReceiveClick();
    void FlyRewards();

    Ref<QELLoopListViewItem> m_LoopViewItem;
    std::int32_t m_QuestCfgId = 0;
    std::size_t m_UsedRewards = 0;
    /// Where the template puts the reward row; a row bound again starts from there.
    Vector2 m_RewardsPos;
    bool m_HasRewardsPos = false;
};

} // namespace Q7::ScriptGame::ChapterTask
