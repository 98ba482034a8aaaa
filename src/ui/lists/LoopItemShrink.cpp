/*
 * Plays a timed shrink on a list item: PlayShrink stores the request, Update turns elapsed time
 * into scale and alpha, and Finish restores full size and calls back.
 */
#include "ui/lists/LoopItemShrink.h"

#include "engine/loop/Time.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "ui/lists/QELLoopListView.h"

namespace QEL::UI {

void LoopItemShrink::Init(const Ref<QELLoopListViewItem>& item)
{
    itemView = item;
    canvasGroup = GetNode()->GetComponent<CanvasGroup>();
}

void LoopItemShrink::PlayShrink(Action<> action, bool resize)
{
    if (std::exchange(isPlaying, true)) {
        return;
    }
    endAction = std::move(action);
    autoResize = resize;
    playTime = Time::RealTime();
}

void LoopItemShrink::Update()
{
    if (!isPlaying) {
        return;
    }
    const auto elapsed = static_cast<float>(Time::RealTime() - playTime);
    if (elapsed <= shrinkDuration) {
        // With 0.3 s, an elapsed 0.1 s gives a scale of about 0.67.
        ApplyScale(1 - InverseLerp(0, shrinkDuration, elapsed));
        if (autoResize) {
            TellList();
        }
    } else if (!autoResize && elapsed <= shrinkDuration + reshrinkDuration) {
        ApplyScale(InverseLerp(0, reshrinkDuration, elapsed - shrinkDuration));
    } else {
        Finish();
    }
}

void LoopItemShrink::ApplyScale(float scale)
{
    GetNode()->SetLocalScale(Vector3::One * scale);
    if (canvasGroup) {
        canvasGroup->SetAlpha(scale);
    }
}

void LoopItemShrink::TellList()
{
    if (itemView && itemView->ParentListView) {
        itemView->ParentListView->OnItemSizeChanged(itemView->ItemIndex);
    }
}

void LoopItemShrink::Finish()
{
    // Scale comes first because TellList makes the list measure the item at once.
    ApplyScale(1);
    TellList();
    // Cleared before the callback, which may therefore start another shrink; the exchange keeps
    // that one's action from being overwritten.
    isPlaying = false;
    std::exchange(endAction, {})();
}

} // namespace QEL::UI
