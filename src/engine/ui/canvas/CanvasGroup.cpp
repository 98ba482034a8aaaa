/*
 * Combines the settings of nested groups by walking up from a node, and tells the components below
 * when a group's say on interaction changes. Enabling stores the group in its node's parts and
 * disabling removes it, so the walks meet enabled groups only.
 */
#include "engine/ui/canvas/CanvasGroup.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {
namespace {

template <typename Visitor>
void ForEachGroupAbove(const Node& start, Visitor visit)
{
    // Starts at the node itself and goes on to the root, past nodes without a RectTransform.
    for (const Node* node = &start; node; node = node->ParentPointer()) {
        const RectTransform* const rect = RectTransform::Of(*node);
        if (rect && rect->Parts().Group) {
            visit(*rect->Parts().Group);
        }
    }
}

} // namespace

void CanvasGroup::RegisterType()
{
    Reflect<CanvasGroup, UiComponent>("CanvasGroup")
        .Property("Alpha", &CanvasGroup::Alpha, &CanvasGroup::SetAlpha)
        .Property("Interactable", &CanvasGroup::Interactable, &CanvasGroup::SetInteractable)
        .Field("BlocksRaycasts", &CanvasGroup::BlocksRaycasts);
}

bool CanvasGroup::AllowsInteraction(const Node& node)
{
    bool allows = true;
    ForEachGroupAbove(node, [&](const CanvasGroup& group) { allows = allows && group.m_Interactable; });
    return allows;
}

float CanvasGroup::CombinedAlpha(const Node& node)
{
    float alpha = 1;
    // Nested groups multiply: 0.5 inside 0.5 gives 0.25.
    ForEachGroupAbove(node, [&](const CanvasGroup& group) { alpha *= group.m_Alpha; });
    return alpha;
}

void CanvasGroup::SetAlpha(float alpha)
{
    if (Assign(m_Alpha, Clamp01(alpha)) && GetNode()) {
        GetNode()->NoteChange();
    }
}

void CanvasGroup::SetInteractable(bool interactable)
{
    // A disabled group changes silently; OnEnable announces the lock later if it still holds.
    if (Assign(m_Interactable, interactable) && IsActiveAndEnabled()) {
        Announce();
    }
}

bool CanvasGroup::AllowsHit(Vector2 /*screenPoint*/, const Camera* /*camera*/) const
{
    return BlocksRaycasts;
}

void CanvasGroup::OnEnable()
{
    UiComponent::OnEnable();
    Parts().Group = this;
    // An interactable group does not alter the combined answer, so its arrival needs no
    // announcement. The group is stored before this, so that listeners calling AllowsInteraction
    // already find it.
    if (!m_Interactable) {
        Announce();
    }
}

void CanvasGroup::OnDisable()
{
    // Removed before the announcement, so that listeners no longer count this group.
    Parts().Group = nullptr;
    UiComponent::OnDisable();
    if (!m_Interactable) {
        Announce();
    }
}

void CanvasGroup::Announce()
{
    RectTransform::Broadcast(*GetNode(), &UiComponent::OnCanvasGroupChanged);
}

} // namespace engine
