#pragma once

#include "ui/gestures/Gesture.h"

namespace QEL {

/// One finger rests where it came down. It is recognised in every frame from the start time on.
class LongTapGesture final : public Gesture
{
public:
    /// Seconds of holding after which it starts, and after which it is told a last time.
    static constexpr float LONG_TAP_START_TIME = 0.5f;
    static constexpr float LONG_TAP_END_TIME = 9999;
    /// How far the finger may stray, in squared pixels.
    static constexpr float PosThreshold = 10000;

    GestureType type() const override { return GestureType::LongTap; }

    /// Of the press.
    Vector2 position() const { return m_PressedPosition; }
    Vector3 worldPosition() const { return m_WorldPosition; }
    /// While it is ending: whether the finger strayed, and was not lifted.
    bool IsInterrupted() const { return m_IsInterrupted; }

private:
    bool Recognise(Touches touches) override;
    bool Hold(const ITouch& touch);

    Vector2 m_PressedPosition;
    Vector3 m_WorldPosition;
    int m_PressedFrame = 0;
    float m_Counter = 0;
    int m_CounterFrame = 0;
    bool m_Triggered = false;
    bool m_IsInterrupted = false;
};

} // namespace QEL
