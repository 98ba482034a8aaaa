/*
 * Reveals reward cells at a fixed pace while a second routine scrolls the list after them.
 * `ShowItems` hides the cells, stores the count and plays the opening clip; `AnimationShowItem`
 * then starts both routines. They share `m_CurrentShowIndex`, which the reveal advances and the
 * scrolling reads to find its target. Each routine sets its own finish flag, and `IsFinish` needs
 * both. `HideItems` plays the same item clip in reverse.
 */
#include "game/hud/reward/RewardAnimCtrl.h"

#include "engine/animation/ClipPlayer.h"
#include "engine/loop/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/scroll/ScrollRect.h"

#include <algorithm>

namespace Q7::ScriptGame::Reward {

void RewardAnimCtrl::RegisterType()
{
    Reflect<RewardAnimCtrl, Component>("RewardAnimCtrl")
        .Field("Bg", &RewardAnimCtrl::Bg)
        .Field("Root", &RewardAnimCtrl::Root)
        .Field("Interval", &RewardAnimCtrl::Interval)
        .Field("ScrollInterval", &RewardAnimCtrl::ScrollInterval)
        .Field("UiScroll", &RewardAnimCtrl::UiScroll)
        .Field("CountForRow", &RewardAnimCtrl::CountForRow)
        .Field("DefaultShowRow", &RewardAnimCtrl::DefaultShowRow)
        .Method("AnimationShowItem", &RewardAnimCtrl::AnimationShowItem);
}

void RewardAnimCtrl::ShowItems(int count)
{
    // Cleared first, so that `IsFinish` does not report the previous reveal as the end of this
    // one.
    m_ShowFinish = false;
    m_ScrollFinish = false;
    Reset();
    m_CurrentShowTotalCount = count;
    if (Bg) {
        Bg->SetActive(true);
    }
    if (const Ref<ClipPlayer> opening = GetNode()->GetComponent<ClipPlayer>()) {
        opening->Play();
    }
}

void RewardAnimCtrl::Reset()
{
    if (!Root) {
        return;
    }
    // Goes over all children, not just the current count, because an earlier and longer list may
    // have left more cells visible.
    for (const Ptr<Node>& cell : Root->Children()) {
        cell->SetActive(false);
        if (cell->ChildCount() == 0) {
            continue;
        }
        const Ref<Node> item = cell->GetChild(0);
        if (const Ref<CanvasGroup> group = item->GetComponent<CanvasGroup>()) {
            group->SetAlpha(0);
        }
        item->SetActive(false);
        if (const Ref<Node> effect = item->Find("ItemEffect")) {
            effect->SetActive(false);
        }
    }
}

// Gives null for an index outside the children or a cell without an item, so callers can count to
// the number of rewards even when there are fewer cells.
Ref<Node> RewardAnimCtrl::ItemNode(int index) const
{
    if (!Root || index < 0 || index >= Root->ChildCount()) {
        return nullptr;
    }
    const Ref<Node> cell = Root->GetChild(index);
    return cell->ChildCount() > 0 ? cell->GetChild(0) : nullptr;
}

// Rounds up, so a partly filled row counts: 12 items at 5 per row give (12 + 4) / 5 = 3. A row
// size of zero or less gives 0 instead of a division by zero.
int RewardAnimCtrl::Rows() const
{
    return CountForRow > 0 ? (m_CurrentShowTotalCount + CountForRow - 1) / CountForRow : 0;
}

void RewardAnimCtrl::AnimationShowItem(int /*count*/)
{
    if (Root) {
        for (int index = 0; index < m_CurrentShowTotalCount && index < Root->ChildCount(); ++index) {
            Root->GetChild(index)->SetActive(true);
        }
    }
    // Routines of an earlier reveal would go on advancing the shared index, so they are stopped
    // before new ones start. The reveal is started first because it resets the index and scroll
    // position that the scrolling reads.
    StopAllRoutines();
    StartRoutine(ShowSequence());
    StartRoutine(ScrollSequence());
}

void RewardAnimCtrl::SetAnimState(const Ref<ClipPlayer>& player, float time, float speed)
{
    if (ClipState* state = player ? player->GetState(ItemShowAnim) : nullptr) {
        state->SetNormalizedTime(time);
        state->Speed = speed;
    }
}

Routine RewardAnimCtrl::ShowSequence()
{
    if (UiScroll) {
        UiScroll->SetNormalizedPosition(1, 1);
    }
    m_CurrentShowIndex = 0;
    // Lists that overflow the visible rows use the scroll pace. With the defaults, 15 items fill 3
    // rows and take 0.1 seconds each, while 16 items need a fourth row and take 0.05 each.
    const float step = DefaultShowRow < Rows() ? ScrollInterval : Interval;
    while (m_CurrentShowIndex < m_CurrentShowTotalCount) {
        if (const Ref<Node> item = ItemNode(m_CurrentShowIndex)) {
            item->SetActive(true);
            const Ref<ClipPlayer> player = item->GetComponent<ClipPlayer>();
            SetAnimState(player, 0, 1);
            if (player) {
                player->Play(ItemShowAnim);
            }
        }
        // Advances even when the item is missing; otherwise the loop would never end and the
        // scrolling would wait for good.
        ++m_CurrentShowIndex;
        co_await Delay(step);
    }
    m_ShowFinish = true;
}

// Position 1 is the top and 0 the bottom; `realRow` is the number of rows beyond the visible ones.
// With 25 items, 5 per row and 3 visible, it is 2: index 10 gives 1, index 15 gives 1 - 1/2 = 0.5,
// and index 20 gives 0. The clamp keeps index 25 at 0 too.
float RewardAnimCtrl::GetCurrentScrollTarget(int realRow) const
{
    if (realRow < 1 || CountForRow < 1) {
        return 1;
    }
    const int reached = std::clamp(m_CurrentShowIndex / CountForRow - DefaultShowRow + 1, 0, realRow);
    return 1 - static_cast<float>(reached) / static_cast<float>(realRow);
}

Routine RewardAnimCtrl::ScrollSequence()
{
    // Set at once for a list that fits, since the routine then returns without scrolling; it is
    // taken back below when there are extra rows.
    m_ScrollFinish = true;
    const int extra = Rows() - DefaultShowRow;
    if (extra < 1) {
        co_return;
    }
    m_ScrollFinish = false;
    while (true) {
        m_CurrentTarget = GetCurrentScrollTarget(extra);
        // Without a scroll view the position counts as reached, so the routine still ends once all
        // items are revealed.
        const float position = UiScroll ? UiScroll->NormalizedPosition(1) : m_CurrentTarget;
        if (m_CurrentShowIndex >= m_CurrentShowTotalCount && position <= m_CurrentTarget) {
            m_ScrollFinish = true;
            co_return;
        }
        if (UiScroll && position > m_CurrentTarget) {
            // The full range takes `ScrollInterval` for each item of the extra rows: 0.05 * 5 * 2
            // = 0.5 seconds for two extra rows of five, the pace at which the reveal fills them.
            // The step is cut off at the target so it never overshoots.
            const float speed = Time::DeltaTime() / (ScrollInterval * static_cast<float>(CountForRow * extra));
            UiScroll->SetNormalizedPosition(1, std::max(position - speed, m_CurrentTarget));
        }
        co_await NextFrame();
    }
}

void RewardAnimCtrl::HideItems()
{
    if (Bg) {
        Bg->SetActive(false);
    }
    for (int index = 0; index < m_CurrentShowTotalCount; ++index) {
        const Ref<Node> item = ItemNode(index);
        const Ref<ClipPlayer> player = item ? item->GetComponent<ClipPlayer>() : nullptr;
        // Starting at the end with speed -1 makes the reveal clip run backwards.
        SetAnimState(player, 1, -1);
        if (player) {
            player->Play(ItemShowAnim);
        }
    }
}

} // namespace Q7::ScriptGame::Reward
