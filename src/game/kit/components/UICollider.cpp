/*
 * Delays the collider fit until the rectangle has been still for a while. Enabling and rectangle
 * changes only stamp a time; Update compares it with the clock and fits once, and -1 means that
 * nothing is pending.
 */
#include "game/kit/components/UICollider.h"

#include "engine/loop/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"

namespace Q7::ScriptGame {

namespace {

constexpr double kSettleSeconds = 0.5;

} // namespace

void UICollider::RegisterType()
{
    Reflect<UICollider, UiComponent>("UICollider").Field("SizeExtent", &UICollider::SizeExtent);
}

void UICollider::OnEnable()
{
    UiComponent::OnEnable();
    MarkDirty();
}

void UICollider::OnRectChanged()
{
    MarkDirty();
}

// Each call restarts the wait: changes at 10.0 and 10.3 seconds lead to one fit, in the first
// frame from 10.8 on.
void UICollider::MarkDirty()
{
    m_DirtyTime = Time::RealTime();
}

void UICollider::Update()
{
    // It stays enabled to hear of changes; between them a frame costs one comparison.
    if (m_DirtyTime >= 0 && Time::RealTime() - m_DirtyTime >= kSettleSeconds) {
        RefreshCollider();
    }
}

void UICollider::RefreshCollider()
{
    m_DirtyTime = -1;
    const Ref<BoxCollider2D> collider = GetNode()->GetComponent<BoxCollider2D>();
    if (!collider) {
        return;
    }
    const Rect& rect = GetRectTransform().LocalRect();
    collider->Fit(rect.Size() + SizeExtent, rect.Center());
}

} // namespace Q7::ScriptGame
