#include "ui/lists/ListMoveAnimation.h"

#include "core/log/D.h"
#include "engine/loop/Time.h"
#include "engine/ui/scroll/ScrollRect.h"
#include "ui/lists/QELLoopListView.h"

#include <cmath>

namespace QEL::UI {

namespace {

/// The speed while the item does not exist yet.
constexpr float c_FastV = 6000;
constexpr float kArrivalDistance = 30;

} // namespace

void ListMoveAnimation::Play(int index, Action<> callback, float offset, float smoothTime)
{
    m_TarIndex = index;
    m_MoveToCallback = std::move(callback);
    m_SmoothTime = smoothTime;
    m_velocity = 0;
    m_targetPos.reset();
    SetOffset(offset);

    auto& moved = m_List->GetScrollRect()->OnValueChanged;
    moved.RemoveAll(this);
    moved.Add(this, [this](Vector2) { Steer(); });
    Steer();
}

/// Takes all items to be as large as the first, and keeps the offset within the room that they leave.
void ListMoveAnimation::SetOffset(float offset)
{
    const float viewSize = m_List->ViewPortSize();
    if (offset <= 0 || offset > viewSize || m_List->ShownItems().empty()) {
        if (offset != 0) {
            D::Error("[QELLoopListView] offset 过大 或 item为空");
        }
        m_offset = 0;
        return;
    }
    const float size = m_List->ShownItems().front()->ItemSize();
    const float before = size * static_cast<float>(m_TarIndex);
    const float after = size * static_cast<float>(m_List->ItemTotalCount() - 1 - m_TarIndex);
    if (before < offset) {
        m_offset = before;
    } else {
        m_offset = after < viewSize - offset ? viewSize - after : offset;
    }
}

void ListMoveAnimation::Steer()
{
    const float speed = NextSpeed();
    m_List->GetScrollRect()->SetVelocity(m_List->Axis().Point(-speed));
    if (speed == 0) {
        Finish();
    }
}

float ListMoveAnimation::NextSpeed()
{
    if (m_List->ShownItems().empty()) {
        return 0;
    }
    const Ref<QELLoopListViewItem> target = m_List->GetShownItemByItemIndex(m_TarIndex);
    const float farSpeed = m_TarIndex < m_List->ShownItemMinIndex() ? -c_FastV : c_FastV;
    const float speed = target ? SpeedTowards(*target) : farSpeed;
    return IsBlocked(speed) ? 0 : speed;
}

float ListMoveAnimation::SpeedTowards(const QELLoopListViewItem& target)
{
    const float start = m_List->SpanInViewPort(target).Start;
    const float firstSeen = m_targetPos.value_or(start);
    m_targetPos = firstSeen;

    // A fast frame can carry the item across the zone of arrival, so being beyond it counts too.
    const float remaining = start - target.ItemSize() - m_offset;
    if (std::abs(remaining) <= kArrivalDistance || remaining * (firstSeen - m_offset) <= 0) {
        return 0;
    }
    SmoothDamp(m_offset, firstSeen, m_velocity, m_SmoothTime, kInfinity, Time::DeltaTime());
    return m_velocity;
}

/// Whether the list stands at the end that it is heading for. It stops there rather than a tenth past it: a list no
/// longer than its view never gets a tenth past an end, so a move to an item that it lacks would scroll on for good
/// and never call back.
bool ListMoveAnimation::IsBlocked(float speed) const
{
    return speed > 0 ? m_List->ScrollOffset() >= m_List->MaxScrollOffset() : m_List->ScrollOffset() <= 0;
}

void ListMoveAnimation::Finish()
{
    m_List->GetScrollRect()->OnValueChanged.RemoveAll(this);
    m_List->MovePanelToItemIndex(m_TarIndex, m_offset);
    std::exchange(m_MoveToCallback, {})();
}

} // namespace QEL::UI
