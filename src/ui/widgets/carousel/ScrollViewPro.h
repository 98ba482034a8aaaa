#pragma once

#include "base/math/Color.h"
#include "base/math/Vector2.h"
#include "base/object/CallbackList.h"
#include "base/text/EnumNames.h"
#include "engine/scene/Component.h"
#include "ui/pointer/IDragTarget.h"
#include "ui/widgets/carousel/CarouselEasing.h"

#include <optional>
#include <vector>

namespace QEL::UI {

class ScrollViewProItem;

/// A carousel whose whole state is one angle, in degrees, which falls as the index grows.
///
/// A few slots, copies of `baseItem`, stand at equal steps on a circle that is projected onto one axis of the screen.
/// A slot that passes behind the circle takes the next data index, so that they show a list of any length. Indices
/// count from 1. It moves on unscaled time. Main thread only.
class ScrollViewPro : public Component, public IDragTarget
{
public:
    enum class DragCycleGroupType
    {
        /// A ring seen edge-on: items shrink and fade towards the back.
        List,
        /// A flat list, whose geometry comes from the sizes of `baseItem` and `parent`.
        NormalList,
        /// A true circle. Its slots have no data index.
        Cycle,
    };

    /// Where the index grows.
    enum class Direction
    {
        horizontalRight,
        horizontalLeft,
        verticallyTop,
        verticallyDown,
    };

    /// How items that shrank line up across the axis.
    enum class Align
    {
        Top,
        Center,
        Bottom,
        TopBottom,
        BottomTop,
    };

    static void RegisterType();

    /// The number of data items.
    int MaxNum() const { return m_MaxNum; }
    void SetMaxNum(int count);
    /// The number of slots. Another one rebuilds them.
    int ShowNum() const { return m_ShowNum; }
    void SetShowNum(int count);
    /// A dynamic list has one more item behind the last, such as "loading more".
    void SetDynamic(bool isDynamic);

    float Radius() const { return m_Radius; }
    void SetRadius(float radius) { SetLayoutSetting(m_Radius, radius); }
    float FarScale() const { return m_FarScale; }
    void SetFarScale(float scale) { SetLayoutSetting(m_FarScale, scale); }
    float NearScale() const { return m_NearScale; }
    void SetNearScale(float scale) { SetLayoutSetting(m_NearScale, scale); }
    float OffsetAngle() const { return m_OffsetAngle; }
    void SetOffsetAngle(float angle) { SetLayoutSetting(m_OffsetAngle, angle); }
    bool DistanceFollowScale() const { return m_DistanceFollowScale; }
    void SetDistanceFollowScale(bool follow) { SetLayoutSetting(m_DistanceFollowScale, follow); }
    /// The gain of a drag less one, and the weight of the speed at its release. Both must be above -1.
    float DragMult() const { return m_DragMult; }
    void SetDragMult(float value) { m_DragMult = value > -1 ? value : m_DragMult; }
    float SlideMult() const { return m_SlideMult; }
    void SetSlideMult(float value) { m_SlideMult = value > -1 ? value : m_SlideMult; }

    /// The index that the last drag or `tweenToIndex` headed for.
    int CurrIndex() const { return m_CurIndex; }
    bool IsAtFisrt() const { return m_CurIndex == 1; }
    bool IsAtEnd() const { return m_CurIndex == m_MaxNum; }
    /// The node of a slot, counted from 0; none beyond them.
    Ref<Node> GetSVItem(int slot) const;

    void tweenToIndex(int index, bool moveslow = false);
    /// Brings an item to the near edge of the window, or to the far one.
    void tweenToNear(int index, bool isBottom);
    /// Moves only if an edge of the window cuts the item.
    void fullDisplayItem(int index);
    /// Jumps, so that the item is at the front.
    void SetIndex(int index);
    /// Jumps, so that the item is in view, and fills all slots anew.
    void SetShowIndex(int index);
    /// These act like a short drag, and so do nothing to a vertical list.
    void ShowNext() { DragBy(-1); }
    void ShowPrev() { DragBy(1); }
    /// Fills all slots anew.
    void refresh_list();

    /// Makes the drags that begin on a node turn the carousel.
    void TakeDragsOf(const Ref<Node>& node);
    void onDragStart(PointerData& data);
    void onDrag(PointerData& data);
    void onDragEnd(PointerData& data);
    void OnItemBeginDrag(PointerData& data) override { onDragStart(data); }
    void OnItemDrag(PointerData& data) override { onDrag(data); }
    void OnItemEndDrag(PointerData& data) override { onDragEnd(data); }

    /// A slot has got a data index, and is to be filled.
    CallbackList<const Ref<Node>&, int> onInitializeItem;
    CallbackList<const Ref<Node>&, int> onCenterItemChange;
    CallbackList<> onStartMove;
    /// Fires with the index when a move is nearly over, and again when it is.
    CallbackList<int> onStopMove;
    /// The list was pulled beyond an end, or came back.
    CallbackList<bool> onOutStart;
    CallbackList<bool> onOutEnd;

    DragCycleGroupType type = DragCycleGroupType::NormalList;
    Direction listDirection = Direction::horizontalRight;
    Align alignType = Align::Center;
    int itemHeight = 100;
    /// Holds the slots, and takes drags unless there is a `dragItem`.
    Ref<Node> parent;
    Ref<Node> baseItem;
    Ref<Node> dragItem;
    /// Whether the first item follows the last.
    bool connectBeginEnd = false;
    /// Whether it keeps its drags to itself. If not, the nearest handler above gets them too.
    bool handledDrag = true;
    bool enableDrag = true;
    /// Whether a flat list keeps `ShowNum` rather than work it out.
    bool useShowNum = false;
    /// Whether a flat list can be dragged although all items fit.
    bool ForceCanMove = false;
    /// In seconds: a full turn by code, the braking beyond an end, and the way back from there.
    float tweenToIndexTime = 0.5f;
    float brakeTime = 0.15f;
    float dragBackTime = 0.8f;
    float minScaleLimit = 0;
    /// Set this when the container or the items of a flat list have changed their size.
    bool needResize = false;
    /// Other than 0, a flat list keeps the geometry that it was given.
    int touchDir = 0;

protected:
    void Start() override;

private:
    struct Slot
    {
        Ref<Node> Item;
        Ref<ScrollViewProItem> Companion;
        std::optional<int> DataIndex;
    };

    /// The one tween that can run: of the angle, or of its speed while braking.
    struct Motion
    {
        float From = 0;
        float To = 0;
        float Duration = 0;
        CarouselEase Method = CarouselEase::EASE_OUT;
        bool ReportsStop = false;
        void (ScrollViewPro::*OnComplete)() = nullptr;
        float Elapsed = 0;
        bool IsBraking = false;
        bool HasReportedStop = false;
    };

    void Update() override;

    template <class T>
    void SetLayoutSetting(T& setting, T value)
    {
        if (std::exchange(setting, value) != value) {
            SetAngle(m_Angle);
        }
    }

    // Slots and geometry
    bool EnsureSlots();
    void InitListData();
    /// Brings the range and the number of active slots in line with the geometry.
    void FitSlots();
    void AddSlot();
    void Resize();
    void MeasureFlatList();
    void UpdateAngleMin();
    bool IsFlat() const { return type == DragCycleGroupType::NormalList; }
    bool AllItemsFit() const { return IsFlat() && m_WindowLength > m_ItemLength * static_cast<float>(m_MaxNum); }
    int Axis() const;
    /// 1 if the index grows with the screen's coordinate, else -1.
    float Sense() const;
    /// The lowest angle at which the list rests; the highest is 0.
    float LowestAngle() const { return m_IsDynamicList ? m_AngleMin - m_AngleSpace : m_AngleMin; }
    bool IsBeyondEnds(float angle) const { return angle > 0 || angle < LowestAngle(); }
    float AngleOf(int index) const { return -m_AngleSpace * static_cast<float>(std::min(index, m_MaxNum) - 1); }
    int IndexAt(float angle) const;
    int WrapIndex(int index) const;

    // Layout
    void SetAngle(float angle);
    void ReportOutOfRange(float angle);
    void PlaceInList(std::size_t slot, float angle);
    void PlaceOnRing(const Slot& slot, float angle, float halfArc) const;
    void PlaceOnCircle(const Slot& slot, float angle);
    void Put(const Slot& slot, float along, float alignedScale, float scale) const;
    void AssignIndex(std::size_t slot, int index);

    // Dragging
    template <class Handler>
    void Share(void (Handler::*event)(PointerData&), PointerData& data);
    float TurnTo(Vector2 pointer) const;
    void Release(float turn);
    void DragBy(float sense);

    // Motion
    void Move(Motion motion);
    void StepMotion();
    void ApplyMotion(float share, float deltaTime);
    void FinishMotion();
    void Brake();
    /// Springs back to the nearer end when the angle lies beyond the ends.
    void moveComplete();
    void ResetCurAngle();
    /// Tells `onStopMove` where a move is about to stop.
    void nearComplete();

    int m_MaxNum = 0;
    int m_ShowNum = 0;
    bool m_IsDynamicList = false;
    float m_Radius = 300;
    float m_FarScale = 0.5f;
    float m_NearScale = 1;
    float m_OffsetAngle = 0;
    bool m_DistanceFollowScale = false;
    Color m_FadeColor = Color::Black;
    float m_DragMult = 0;
    float m_SlideMult = 1;
    /// The share of a drag beyond an end that is followed.
    float m_DragStopValue = 0.5f;
    float m_NearStopProgress = 0.8f;

    std::vector<Slot> m_Slots;
    float m_AngleSpace = 0;
    float m_AngleMin = 0;
    /// Of a flat list: the angle that its window spans, and the lengths of window and item along the axis.
    float m_AngleWindow = 0;
    float m_WindowLength = 0;
    float m_ItemLength = 0;

    /// The animated angle, and that of the last layout.
    float m_Angle = 0;
    float m_RealAngle = 0;
    int m_CurIndex = 1;
    int m_CurShowIndex = 1;
    bool m_OutStartTriggered = false;
    bool m_OutEndTriggered = false;

    bool m_CanMove = true;
    bool m_CanMoveBeforeDrag = true;
    std::optional<bool> m_CanMoveAfterDrag;
    int m_DragCount = 0;
    bool m_IsDraging = false;
    float m_AngleAtDragStart = 0;
    float m_PointerAtDragStart = 0;

    std::optional<Motion> m_Motion;
    double m_LastStepTime = 0;
    bool m_MayBrake = false;
    /// In degrees: of the last step, and per second.
    float m_AngleSpeed = 0;
    float m_AngleTimeSpeed = 0;
};

ENUM_NAMES(ScrollViewPro::DragCycleGroupType, List, NormalList, Cycle)
ENUM_NAMES(ScrollViewPro::Direction, horizontalRight, horizontalLeft, verticallyTop, verticallyDown)
ENUM_NAMES(ScrollViewPro::Align, Top, Center, Bottom, TopBottom, BottomTop)

} // namespace QEL::UI
