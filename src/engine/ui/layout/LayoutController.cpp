/*
 * Turns changes of a controller's rectangle, hierarchy, settings or enabled state into marks with
 * LayoutRebuilder. The layout phase of a rebuild then leads back through Rebuild to a pass rooted
 * at this node.
 */
#include "engine/ui/layout/LayoutController.h"

#include "engine/ui/layout/LayoutRebuilder.h"

namespace engine {

void LayoutController::Rebuild(RebuildPhase phase)
{
    if (phase == RebuildPhase::Layout) {
        LayoutRebuilder::RebuildMarked(GetRectTransform());
    }
}

void LayoutController::OnRectChanged()
{
    SetDirty();
}

void LayoutController::OnHierarchyChanged()
{
    SetDirty();
}

void LayoutController::OnEnable()
{
    UiComponent::OnEnable();
    SetDirty();
}

void LayoutController::OnDisable()
{
    UiComponent::OnDisable();
    // Marks directly, because SetDirty passes over a component that is not enabled.
    LayoutRebuilder::MarkForRebuild(GetRectTransform());
}

void LayoutController::SetDirty()
{
    if (IsActiveAndEnabled()) {
        LayoutRebuilder::MarkForRebuild(GetRectTransform());
    }
}

} // namespace engine
