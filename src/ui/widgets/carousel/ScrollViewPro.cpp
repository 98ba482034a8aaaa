/*
 * Builds the pool of slots and works out the angles in which the carousel moves. InitListData
 * drops the old slots, measures, and lets FitSlots set the range and add copies of baseItem.
 * EnsureSlots does this on first need, so that calls made before Start find slots too. Changes of
 * size or count measure first, then set the range, and only then clamp the angle or lay out, since
 * each step reads what the one before has set.
 */
#include "ui/widgets/carousel/ScrollViewPro.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/widgets/carousel/ScrollViewProItem.h"

// The carousel's slots and geometry. Its layout, dragging and motion have files of their own.

namespace QEL::UI {

namespace {

constexpr float kReturnToRangeSeconds = 0.5f;

} // namespace

void ScrollViewPro::RegisterType()
{
    Reflect<ScrollViewPro, Component>("ScrollViewPro")
        .Field("Type", &ScrollViewPro::type)
        .Field("ListDirection", &ScrollViewPro::listDirection)
        .Field("AlignType", &ScrollViewPro::alignType)
        .Field("ItemHeight", &ScrollViewPro::itemHeight)
        .Field("Parent", &ScrollViewPro::parent)
        .Field("BaseItem", &ScrollViewPro::baseItem)
        .Field("DragItem", &ScrollViewPro::dragItem)
        .Field("ConnectBeginEnd", &ScrollViewPro::connectBeginEnd)
        .Field("HandledDrag", &ScrollViewPro::handledDrag)
        .Field("EnableDrag", &ScrollViewPro::enableDrag)
        .Field("UseShowNum", &ScrollViewPro::useShowNum)
        .Field("ForceCanMove", &ScrollViewPro::ForceCanMove)
        .Field("TweenToIndexTime", &ScrollViewPro::tweenToIndexTime)
        .Field("BrakeTime", &ScrollViewPro::brakeTime)
        .Field("DragBackTime", &ScrollViewPro::dragBackTime)
        .Field("MinScaleLimit", &ScrollViewPro::minScaleLimit)
        .Field("MaxNum", &ScrollViewPro::m_MaxNum)
        .Field("ShowNum", &ScrollViewPro::m_ShowNum)
        .Field("IsDynamicList", &ScrollViewPro::m_IsDynamicList)
        .Field("Radius", &ScrollViewPro::m_Radius)
        .Field("FarScale", &ScrollViewPro::m_FarScale)
        .Field("NearScale", &ScrollViewPro::m_NearScale)
        .Field("OffsetAngle", &ScrollViewPro::m_OffsetAngle)
        .Field("DistanceFollowScale", &ScrollViewPro::m_DistanceFollowScale)
        .Field("FadeColor", &ScrollViewPro::m_FadeColor)
        .Field("DragMult", &ScrollViewPro::m_DragMult)
        .Field("SlideMult", &ScrollViewPro::m_SlideMult)
        .Field("DragStopValue", &ScrollViewPro::m_DragStopValue)
        .Field("NearStopProgress", &ScrollViewPro::m_NearStopProgress);
}

void ScrollViewPro::SetMaxNum(int count)
{
    if (std::exchange(m_MaxNum, count) == count || !EnsureSlots()) {
        return;
    }
    MeasureFlatList();
    FitSlots();
    if (AllItemsFit()) {
        m_Angle = 0;
    }
    if (const float inRange = Clamp(m_Angle, m_AngleMin, 0.0f); inRange != m_Angle) {
        // The start may lie beyond the new end, where a pending brake would take over this move at
        // its first step. If 20 items shrink to 10, at steps of 60 in a window of 300, m_AngleMin
        // rises from -900 to -300.
        m_MayBrake = false;
        Move({.To = inRange, .Duration = kReturnToRangeSeconds});
    } else {
        SetAngle(m_Angle);
    }

    const bool canMove = count >= 2 && (!AllItemsFit() || ForceCanMove);
    // A drag in progress keeps its permission, and Update applies the new one once it has ended.
    if (m_IsDraging) {
        m_CanMoveAfterDrag = canMove;
    } else {
        m_CanMove = canMove;
    }
}

void ScrollViewPro::SetShowNum(int count)
{
    if (std::exchange(m_ShowNum, count) != count) {
        // A flat list that measures itself and does not set useShowNum works the number out again
        // here, which replaces count.
        InitListData();
        SetAngle(m_Angle);
    }
}

void ScrollViewPro::SetDynamic(bool isDynamic)
{
    if (std::exchange(m_IsDynamicList, isDynamic) != isDynamic) {
        // tweenToIndex goes no lower than m_AngleMin, so this also leads the list away from the
        // extra item.
        tweenToIndex(m_CurIndex, true);
    }
}

Ref<Node> ScrollViewPro::GetSVItem(int slot) const
{
    return slot >= 0 && slot < std::ssize(m_Slots) ? m_Slots[slot].Item : nullptr;
}

void ScrollViewPro::refresh_list()
{
    EnsureSlots();
    for (Slot& slot : m_Slots) {
        slot.DataIndex.reset();
    }
    SetAngle(m_Angle);
}

void ScrollViewPro::Start()
{
    EnsureSlots();
    SetAngle(m_Angle);
}

void ScrollViewPro::Update()
{
    if (m_CanMoveAfterDrag && !m_IsDraging) {
        m_CanMove = *std::exchange(m_CanMoveAfterDrag, std::nullopt);
    }
    // Resizing ends a running tween through SetIndex, so m_Motion is tested only afterwards.
    if (std::exchange(needResize, false) && IsFlat() && !m_Slots.empty()) {
        Resize();
    }
    if (m_Motion) {
        StepMotion();
    }
}

bool ScrollViewPro::EnsureSlots()
{
    // A failed build leaves no slots, so the next call tries again.
    if (m_Slots.empty()) {
        InitListData();
    }
    return !m_Slots.empty();
}

void ScrollViewPro::InitListData()
{
    TakeDragsOf(dragItem ? dragItem : parent);
    for (const Slot& old : std::exchange(m_Slots, {})) {
        old.Item->SetActive(false);
        old.Item->SetParent(nullptr);
    }
    baseItem->SetActive(false);

    MeasureFlatList();
    if (m_ShowNum <= 0 || (IsFlat() && m_ItemLength <= 0)) {
        return;
    }
    m_AngleSpace = 360 / static_cast<float>(m_ShowNum);
    FitSlots();
}

void ScrollViewPro::FitSlots()
{
    UpdateAngleMin();
    while (std::ssize(m_Slots) < m_ShowNum) {
        AddSlot();
    }
    // Surplus slots stay in m_Slots, inactive, until a larger number needs them, so the vector can
    // be longer than m_ShowNum.
    for (int i = 0; i < std::ssize(m_Slots); ++i) {
        m_Slots[i].Item->SetActive(i < m_ShowNum);
    }
}

void ScrollViewPro::AddSlot()
{
    const Ref<Node> item = Instantiate(baseItem, baseItem->Position(), baseItem->Rotation(), parent);
    const Ref<ScrollViewProItem> companion = item->GetComponent<ScrollViewProItem>();
    if (companion) {
        companion->init();
    }
    TakeDragsOf(item);
    item->SetActive(true);
    m_Slots.push_back({item, companion});
}

void ScrollViewPro::Resize()
{
    MeasureFlatList();
    FitSlots();
    SetShowIndex(m_CurShowIndex);
}

void ScrollViewPro::MeasureFlatList()
{
    if (!IsFlat()) {
        return;
    }
    m_ItemLength = RectTransform::GetOrAdd(*baseItem).Size()[Axis()];
    m_WindowLength = RectTransform::GetOrAdd(*parent).Size()[Axis()];
    // The two lengths are read even when the geometry is kept, since AllItemsFit and
    // fullDisplayItem use them.
    if (touchDir != 0 || m_ItemLength <= 0) {
        return;
    }
    const float itemsInWindow = m_WindowLength / m_ItemLength;
    if (!useShowNum) {
        // The window can cut an item at both edges: one of 450 with items of 100 shows up to 6 of
        // them, which is 5 + 1.
        m_ShowNum = CeilToInt(itemsInWindow) + 1;
    }
    if (m_ShowNum > 0) {
        // On this circle neighbours stand one item apart, and the first item touches the window's near edge.
        m_AngleSpace = 360 / static_cast<float>(m_ShowNum);
        // A window of 500 with items of 100 and 6 slots has steps of 60 degrees, spans 300, and
        // gets a radius of about 191 and an offset of -120, which is two steps.
        m_AngleWindow = itemsInWindow * m_AngleSpace;
        m_Radius = 2 * m_ItemLength / (m_AngleSpace * kDegToRad);
        m_OffsetAngle = -(m_WindowLength - m_ItemLength) / m_Radius * kRadToDeg;
    }
}

void ScrollViewPro::UpdateAngleMin()
{
    // A flat list ends with its last item at the far edge, the others with it at the front.
    const float inViewAtEnd = IsFlat() && touchDir == 0 ? m_AngleWindow : m_AngleSpace;
    // Ten items at steps of 60 end at 300 - 600 = -300 in a flat window of 300, with item 6 at the
    // near edge. On a ring they end at 60 - 600 = -540, with item 10 at the front.
    m_AngleMin = AllItemsFit() ? 0 : std::min(inViewAtEnd - m_AngleSpace * static_cast<float>(m_MaxNum), 0.0f);
}

int ScrollViewPro::Axis() const
{
    return listDirection == Direction::horizontalRight || listDirection == Direction::horizontalLeft ? 0 : 1;
}

float ScrollViewPro::Sense() const
{
    return listDirection == Direction::horizontalRight || listDirection == Direction::verticallyTop ? 1 : -1;
}

// Gives the last item whose angle has been reached, not the nearest: -90 at steps of 60 makes
// 2.501, so item 2.
int ScrollViewPro::IndexAt(float angle) const
{
    // An angle that was made from an index must lead back to it, whatever the rounding.
    constexpr float kSlack = 0.001f;
    return FloorToInt(1 - angle / m_AngleSpace + kSlack);
}

int ScrollViewPro::WrapIndex(int index) const
{
    // The remainder of a negative number is not positive, hence the second one. Of 10 items, index
    // 0 becomes 10 and 11 becomes 1. Without items the index stays as it is.
    return m_MaxNum > 0 ? ((index - 1) % m_MaxNum + m_MaxNum) % m_MaxNum + 1 : index;
}

} // namespace QEL::UI
