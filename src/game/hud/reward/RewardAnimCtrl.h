#pragma once

#include "engine/scene/Component.h"
#include "engine/tasks/Routine.h"
#include "game/Fwd.h"

#include <string_view>

namespace engine {
class ClipPlayer;
class ScrollRect;
} // namespace engine

namespace Q7::ScriptGame::Reward {

/// Reveals the reward panel's cells one after the other, scrolling down as the rows fill, and plays the reveal
/// backwards when the panel closes. It sits on the panel's root, beside the opening clip, whose event calls
/// `AnimationShowItem`. Each cell's first child is the item with the clip `ItemShowAnim`, a canvas group and a child
/// "ItemEffect". Main thread only.
class RewardAnimCtrl final : public Component
{
public:
    static constexpr std::string_view ItemShowAnim = "Anim_RewardItem";

    static void RegisterType();

    /// Starts the opening for `count` rewards.
    void ShowItems(int count);
    void Reset();
    /// Both the reveal and the scrolling have ended.
    bool IsFinish() const { return m_ShowFinish && m_ScrollFinish; }
    /// The event of the opening clip; the argument is not used.
    void AnimationShowItem(int count);
    /// The scroll position that the list heads for while `m_CurrentShowIndex` items are revealed.
    float GetCurrentScrollTarget(int realRow) const;
    void HideItems();
    static void SetAnimState(const Ref<engine::ClipPlayer>& player, float time, float speed);

    Ref<Node> Bg;
    Ref<Node> Root;
    float Interval = 0.1f;
    float ScrollInterval = 0.05f;
    Ref<engine::ScrollRect> UiScroll;
    int CountForRow = 5;
    int DefaultShowRow = 3;

    int CurrentShowIndex() const { return m_CurrentShowIndex; }

private:
    int Rows() const;
    Ref<Node> ItemNode(int index) const;
    engine::Routine ShowSequence();
    engine::Routine ScrollSequence();

    int m_CurrentShowTotalCount = 5;
    int m_CurrentShowIndex = 0;
    float m_CurrentTarget = 0;
    bool m_ShowFinish = false;
    bool m_ScrollFinish = false;
};

} // namespace Q7::ScriptGame::Reward
