/*
 * Ties a component to its node's rectangle, which is fetched or added on first use and then
 * cached, and keeps it in that rectangle's list of enabled components, through which notices
 * arrive.
 */
#include "engine/ui/rect/UiComponent.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {

void UiComponent::RegisterType()
{
    Reflect<UiComponent, Component>("UiComponent").Requires<RectTransform>();
}

RectTransform& UiComponent::GetRectTransform() const
{
    if (!m_RectTransform) {
        m_RectTransform = &RectTransform::GetOrAdd(*GetNode());
    }
    return *m_RectTransform;
}

void UiComponent::OnEnable()
{
    // Appending keeps the order of enabling, which is also the order of notices.
    GetRectTransform().m_EnabledComponents.emplace_back(this);
}

void UiComponent::OnDisable()
{
    std::erase(GetRectTransform().m_EnabledComponents, this);
}

CanvasParts& UiComponent::Parts() const
{
    return GetRectTransform().m_Parts;
}

} // namespace engine
