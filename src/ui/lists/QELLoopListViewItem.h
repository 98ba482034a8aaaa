#pragma once

#include "base/object/Ref.h"
#include "core/Fwd.h"
#include "engine/scene/Component.h"

#include <string>

namespace engine {
class RectTransform;
} // namespace engine

namespace QEL::UI {

class QELLoopListView;
class UILoopListItemContainer;

/// Marks a node as an item of a recycling list. Over time it stands for many indices. Main thread only.
class QELLoopListViewItem final : public Component
{
public:
    RectTransform& CachedRectTransform() const;
    /// Lays the item out at once, so that a size that follows its content is right before the list measures it.
    void forceRefeshSize();

    /// Along the list.
    float ItemSize() const;
    float ItemSizeWithPadding() const { return ItemSize() + Padding; }

    // The edges within the list's content. Those across the list are 0.
    float TopY() const { return Edge(1, true); }
    float BottomY() const { return Edge(1, false); }
    float LeftX() const { return Edge(0, false); }
    float RightX() const { return Edge(0, true); }

    // Set by the list and its pools.
    int ItemIndex = -1;
    /// Grows with every hand-out, so a load that ends late can tell whether the item has moved on.
    int ItemId = -1;
    Ref<QELLoopListView> ParentListView;
    std::string ItemPrefabName;
    float Padding = 0;
    float StartPosOffset = 0;
    float DistanceWithViewPortSnapCenter = 0;
    /// The run of the fill loop in which it was fetched.
    int ItemCreatedCheckFrameCount = 0;
    Ptr<UILoopListItemContainer> LoopListItemContainer;

    // Free for the window. They stay with the node when it is recycled.
    bool IsInitHandlerCalled = false;
    Ptr<Object> UserObjectData;
    int UserIntData1 = 0;
    int UserIntData2 = 0;
    std::string UserStringData1;
    std::string UserStringData2;

protected:
    void OnDetached() override { ReleaseContainer(); }

private:
    friend class ItemPool;
    friend class QELLoopListView;

    void Update() override;
    void ResetPose();
    void ReleaseContainer();
    float Edge(int axis, bool isUpper) const;
};

} // namespace QEL::UI
