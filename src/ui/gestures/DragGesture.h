#pragma once

#include "ui/gestures/Gesture.h"

namespace QEL {

enum class DragState
{
    None = 0,
    DragEnd = 1,
    /// By a second finger or the wheel.
    DragCancel = 2,
    DragBegin = 3,
    Dragging = 4,
};

/// One finger has moved away from where it came down.
class DragGesture final : public Gesture
{
public:
    GestureType type() const override { return GestureType::Drag; }

    DragState CurDragState() const { return mCurrentState; }
    Vector2 DragBeginPosition() const { return mPressedPosition; }
    Vector2 CurrentPosition() const { return mCurrentPosition; }
    Vector3 CurrentWorldPosition() const { return WorldPositionOf(mCurrentPosition); }
    /// Seconds from the begin of the drag to its last change of state.
    float DraggingTime() const { return mDraggingTime; }

private:
    bool Recognise(Touches touches) override;
    void Follow(const ITouch& touch);
    void Enter(DragState next);

    DragState mCurrentState = DragState::None;
    Vector2 mPressedPosition;
    Vector2 mCurrentPosition;
    double mDragBeginTime = 0;
    float mDraggingTime = 0;
};

} // namespace QEL
