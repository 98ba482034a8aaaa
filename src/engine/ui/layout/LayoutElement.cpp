/*
 * Holds layout sizes set by hand and marks the surrounding layout when one of them changes or the
 * element is switched on or off. On waking it can also turn the size the node already has into a
 * fixed request. Layout code finds the element through Of, while its sizes compete with those of
 * the node's other elements by priority.
 */
#include "engine/ui/layout/LayoutElement.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {

void LayoutElement::RegisterType()
{
    Reflect<LayoutElement, UiComponent>("LayoutElement")
        .Field("Preferred", &LayoutElement::m_Preferred)
        .Field("Min", &LayoutElement::m_Min)
        .Field("Flexible", &LayoutElement::m_Flexible)
        .Field("Priority", &LayoutElement::m_Priority)
        .Field("IgnoreLayout", &LayoutElement::m_IgnoreLayout)
        .Field("KeepSize", &LayoutElement::m_KeepSize);
}

LayoutElement* LayoutElement::Of(const RectTransform& rect)
{
    // The first match wins, so a second enabled element on the node has no say in whether the node
    // ignores layout.
    for (UiComponent* component : rect.EnabledComponents()) {
        if (auto* element = dynamic_cast<LayoutElement*>(component)) {
            return element;
        }
    }
    return nullptr;
}

template <typename T>
void LayoutElement::SetSetting(T& setting, T value)
{
    // Assign comes first, so the value is stored even while the element is inactive; only the mark
    // is left out then.
    if (Assign(setting, value) && IsActiveAndEnabled()) {
        LayoutRebuilder::MarkForRebuild(GetRectTransform());
    }
}

void LayoutElement::SetMinSize(int axis, float size)
{
    SetSetting(m_Min[axis], size);
}

void LayoutElement::SetPreferredSize(int axis, float size)
{
    SetSetting(m_Preferred[axis], size);
}

void LayoutElement::SetFlexibleSize(int axis, float size)
{
    SetSetting(m_Flexible[axis], size);
}

void LayoutElement::SetIgnoreLayout(bool ignore)
{
    SetSetting(m_IgnoreLayout, ignore);
}

void LayoutElement::Awake()
{
    UiComponent::Awake();
    // Cleared, so that a clone does not take the size that a group has given this node since.
    if (!std::exchange(m_KeepSize, false)) {
        return;
    }
    const RectTransform& rect = GetRectTransform();
    for (const int axis : {0, 1}) {
        // An axis whose anchors differ is left alone, as is one that already has a preferred size.
        const bool isStretched = rect.AnchorMin()[axis] != rect.AnchorMax()[axis];
        const float size = rect.SizeDelta()[axis];
        if (!isStretched && size > 0 && m_Preferred[axis] < 0) {
            // A node of 200 by 0 gets a minimum and preferred width of 200, and its height stays
            // as it was. The flexible size of 0, unlike an unset one, also keeps an expanding
            // LinearLayout from stretching the node.
            m_Min[axis] = m_Preferred[axis] = size;
            m_Flexible[axis] = 0;
        }
    }
}

void LayoutElement::OnEnable()
{
    UiComponent::OnEnable();
    LayoutRebuilder::MarkForRebuild(GetRectTransform());
}

void LayoutElement::OnDisable()
{
    UiComponent::OnDisable();
    LayoutRebuilder::MarkForRebuild(GetRectTransform());
}

} // namespace engine
