#pragma once

#include "base/math/Vector2.h"
#include "core/Fwd.h"
#include "engine/scene/Component.h"
#include "engine/ui/events/EventHandlers.h"

#include <vector>

namespace engine {
class Button;
class RectTransform;
} // namespace engine

namespace QEL {

/// A dial of buttons that is turned by dragging around its centre. It snaps to a slice and shows that button's view,
/// which is smaller for as long as the dial is there. It starts at index 1. Main thread only.
class RollPlate final : public Component, public IDragHandler, public IEndDragHandler, public IBeginDragHandler
{
public:
    static void RegisterType();

    void ShowView(int index);
    void HideRollPlate();

    void OnBeginDrag(PointerData& data) override;
    void OnDrag(PointerData& data) override;
    void OnEndDrag(PointerData& data) override;

    /// One for each view. The selected one shows its child "Text", and holds its child "Icon" upright.
    std::vector<Ref<Button>> Buttons;
    std::vector<Ref<RectTransform>> views;
    /// The part that turns.
    Ref<Node> rollPlate;
    Ref<Button> BtnHide;
    /// Of a full turn; there may be more than views.
    int slices = 1;
    /// Shrinks the views while the dial is shown.
    Vector2 sizeScale = Vector2::One;

protected:
    void Start() override;
    void OnEnable() override;

private:
    int ViewCount() const { return static_cast<int>(views.size()); }
    /// In radians, clockwise from straight up.
    float AngleOf(const PointerData& data) const;
    void SetSelected(int index, bool isSelected);
    void ResizeViews(Vector2 scale);

    int mCurrentRollIndex = 1;
    int lastIndex = 1;
    Vector2 mBigViewSize;
    bool mIsMeasured = false;
    float mBeginDegree = 0;
    float mLastDegree = 0;
};

} // namespace QEL
