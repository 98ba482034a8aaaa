#pragma once

#include "base/object/Callback.h"
#include "core/Fwd.h"
#include "engine/scene/Component.h"

namespace engine {
class CanvasGroup;
} // namespace engine

namespace QEL::UI {

class QELLoopListViewItem;

/// Shrinks and fades a list item away, in real time. Main thread only.
class LoopItemShrink final : public Component
{
public:
    void Init(const Ref<QELLoopListViewItem>& item);
    /// With `resize` the list measures the item again in every frame; without, the item grows back before the end.
    /// Ignored while it plays.
    void PlayShrink(Action<> action, bool resize = true);

    /// In seconds.
    float shrinkDuration = 0.3f;
    float reshrinkDuration = 0.1f;

private:
    void Update() override;
    void ApplyScale(float scale);
    void TellList();
    void Finish();

    Ref<QELLoopListViewItem> itemView;
    Ref<CanvasGroup> canvasGroup;
    Action<> endAction;
    double playTime = 0;
    bool isPlaying = false;
    bool autoResize = true;
};

} // namespace QEL::UI
