/*
 * Measures an item along its list's axis, passes frame updates to its container and resets its
 * pose for the next use. Sizes and edges depend on `ParentListView`, which must be set before they
 * are read.
 */
#include "ui/lists/QELLoopListViewItem.h"

#include "engine/scene/Node.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/lists/QELLoopListView.h"
#include "ui/view/UILoopListItemContainer.h"

namespace QEL::UI {

RectTransform& QELLoopListViewItem::CachedRectTransform() const
{
    return RectTransform::GetOrAdd(*GetNode());
}

void QELLoopListViewItem::forceRefeshSize()
{
    LayoutRebuilder::RebuildNow(CachedRectTransform());
}

float QELLoopListViewItem::ItemSize() const
{
    return CachedRectTransform().Size()[ParentListView->Axis().Index()];
}

void QELLoopListViewItem::Update()
{
    if (LoopListItemContainer) {
        LoopListItemContainer->OnUpdate(this);
    }
}

void QELLoopListViewItem::ResetPose()
{
    GetNode()->SetLocalScale(Vector3::One);
    GetNode()->SetLocalRotation(Quaternion::Identity);
    CachedRectTransform().SetAnchoredPosition3D({});
}

void QELLoopListViewItem::ReleaseContainer()
{
    // The container and the window's data may well hold on to each other and to the item.
    UserObjectData = nullptr;
    // The member is emptied before the call, so a nested release finds nothing and the container
    // hears of its end once. The local pointer keeps it alive meanwhile.
    if (const Ptr<UILoopListItemContainer> container = std::exchange(LoopListItemContainer, nullptr)) {
        container->OnDestory();
    }
}

// In a list with sign -1, an item at -100 with size 50 ends at -150, so its upper edge is -100 and
// its lower one -150.
float QELLoopListViewItem::Edge(int axis, bool isUpper) const
{
    const ListAxis list = ParentListView->Axis();
    if (axis != list.Index()) {
        return 0;
    }
    const float start = CachedRectTransform().AnchoredPosition()[axis];
    const float end = start + list.Sign() * ItemSize();
    return isUpper ? std::max(start, end) : std::min(start, end);
}

} // namespace QEL::UI
