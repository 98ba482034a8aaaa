#include "engine/scene/Node.h"
#include "ui/widgets/carousel/ScrollViewPro.h"
#include "ui/widgets/carousel/ScrollViewProItem.h"

#include <cmath>

// Where the carousel's slots stand at an angle, and which items they show.

namespace QEL::UI {

namespace {

/// The angles at which a list counts as pulled beyond an end, and as back at its start.
constexpr float kPulledOutAngle = 50;
constexpr float kBackAtStartAngle = 5;
constexpr Vector3 kHiddenPlace{-99999, 0, 0};

/// Into [0, 360).
float Wrap(float angle)
{
    const float rest = std::fmod(angle, 360.0f);
    return rest < 0 ? rest + 360 : rest;
}

int DepthOf(float nearness)
{
    return FloorToInt(nearness / 0.01f) * 500;
}

/// The shift across the axis of an item that shrank to nothing, in halves of its height.
float AlignShift(ScrollViewPro::Align align, float along)
{
    using enum ScrollViewPro::Align;
    switch (along == 0 ? Center : align) {
    case Top:
        return 1;
    case Bottom:
        return -1;
    case TopBottom:
        return -Sign(along);
    case BottomTop:
        return Sign(along);
    default:
        return 0;
    }
}

} // namespace

void ScrollViewPro::SetAngle(float angle)
{
    m_RealAngle = angle;
    if (type != DragCycleGroupType::Cycle && !m_Slots.empty()) {
        ReportOutOfRange(angle);
    }
    // The count is read anew each time, as a listener may rebuild the slots.
    for (int i = 0; i < std::min<int>(m_ShowNum, static_cast<int>(m_Slots.size())); ++i) {
        const float slotAngle = m_AngleSpace * static_cast<float>(i) + angle;
        if (type == DragCycleGroupType::Cycle) {
            PlaceOnCircle(m_Slots[i], slotAngle);
        } else {
            PlaceInList(i, slotAngle);
        }
    }
}

void ScrollViewPro::ReportOutOfRange(float angle)
{
    const bool isPastEnd = angle <= (IsFlat() && !m_IsDynamicList ? m_AngleMin - kPulledOutAngle : LowestAngle());
    if (std::exchange(m_OutEndTriggered, isPastEnd) != isPastEnd) {
        onOutEnd(isPastEnd);
    }
    const bool isPastStart = m_OutStartTriggered ? angle > kBackAtStartAngle : angle >= kPulledOutAngle;
    if (std::exchange(m_OutStartTriggered, isPastStart) != isPastStart) {
        onOutStart(isPastStart);
    }
}

void ScrollViewPro::PlaceInList(std::size_t slot, float angle)
{
    const float seenAngle = angle + m_OffsetAngle;
    const int turns = FloorToInt((seenAngle + 180) / 360);
    const float halfArc = m_Radius * (seenAngle - 360 * static_cast<float>(turns)) * kDegToRad / 2;
    if (IsFlat()) {
        Put(m_Slots[slot], halfArc, 1, 1);
    } else {
        PlaceOnRing(m_Slots[slot], angle, halfArc);
    }
    const int index = static_cast<int>(slot) + 1 - m_ShowNum * turns;
    AssignIndex(slot, connectBeginEnd ? WrapIndex(index) : index);
}

void ScrollViewPro::PlaceOnRing(const Slot& slot, float angle, float halfArc) const
{
    const float back = 180 - m_OffsetAngle;
    const float place = Wrap(angle);
    const float nearness = place >= back ? (place - back) / (360 - back) : (back - place) / back;
    const float scale = std::max(LerpUnclamped(m_FarScale, m_NearScale, nearness), minScaleLimit);
    const float side = halfArc > 0 ? 1 : -1;
    const float along = m_DistanceFollowScale ? side * m_Radius * (1 - std::pow(nearness, 1.5f)) : 2 * halfArc / kPi;
    Put(slot, along, scale, scale);

    if (slot.Companion) {
        const float light = std::max(nearness, InverseLerp(m_FarScale, m_NearScale, minScaleLimit));
        slot.Companion->SetColor(m_FadeColor + Color(light, light, light, light));
        slot.Companion->depth = DepthOf(nearness);
    }
}

void ScrollViewPro::PlaceOnCircle(const Slot& slot, float angle)
{
    const float radians = Wrap(angle) * kDegToRad;
    const float nearness = (std::cos(radians) + 1) / 2;
    const float scale = LerpUnclamped(m_FarScale, m_NearScale, nearness);
    Put(slot, m_Radius * std::sin(radians), scale, std::max(scale, minScaleLimit));

    if (slot.Companion) {
        slot.Companion->SetColor(Color::Lerp(m_FadeColor, Color::White, nearness));
        slot.Companion->depth = DepthOf(scale);
    }
    const Ref<Node> item = slot.Item;
    item->SetActive(true);
    onInitializeItem(item, 0);
}

void ScrollViewPro::Put(const Slot& slot, float along, float alignedScale, float scale) const
{
    const int halfHeight = itemHeight / 2;
    Vector2 position;
    position[Axis()] = along * Sense();
    position[1 - Axis()] = AlignShift(alignType, along) * (1 - alignedScale) * static_cast<float>(halfHeight);
    slot.Item->SetLocalPosition(Vector3(position));
    slot.Item->SetLocalScale(Vector3::One * scale);
}

void ScrollViewPro::AssignIndex(std::size_t slot, int index)
{
    const Ref<Node> item = m_Slots[slot].Item;
    if (index < 1 || index > m_MaxNum + (m_IsDynamicList ? 1 : 0)) {
        // It forgets its index, so that it is filled should the list grow to it.
        m_Slots[slot].DataIndex.reset();
        item->SetLocalScale(Vector3::Zero);
        item->SetLocalPosition(kHiddenPlace);
        return;
    }
    const bool isNewIndex = std::exchange(m_Slots[slot].DataIndex, index) != index;
    // The centre is the item shown at exactly its own size, not one near it.
    if (!IsFlat() && index <= m_MaxNum && item->LocalScale().x == 1.0f) {
        onCenterItemChange(item, index);
    }
    if (isNewIndex) {
        onInitializeItem(item, index);
    }
}

} // namespace QEL::UI
