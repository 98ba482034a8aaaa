#pragma once

#include "base/math/Vector2.h"
#include "engine/Fwd.h"

namespace engine {

class TouchTracker;

/// Lets a mouse play a game that reads only touches: the left button is one finger, the wheel a pinch and a
/// right-button drag a two-finger twist, which the wheel spreads or closes while it runs. One gesture runs at a time.
/// Main thread only.
class MouseFingers
{
public:
    explicit MouseFingers(TouchTracker& touches) : m_Touches(&touches) {}

    void Move(Vector2 position);
    void LeftButton(bool down);
    void RightButton(bool down);
    /// A pinch by itself, or the pinch of a twist while the right button is held.
    void Wheel(float notches);
    /// Off, the wheel alone makes no pinch: it stays a wheel, for what reads its notches itself. On at the start.
    void SetWheelPinches(bool pinches) { m_WheelPinches = pinches; }
    /// Drops the gesture without lifting its fingers; for when they have been cancelled.
    void Forget();

    /// Carries a pinch on, which spreads each notch over a few frames.
    void BeginFrame();

private:
    enum class Gesture
    {
        None,
        Press,
        Pinch,
        Twist,
    };

    void PutPairDown(Gesture gesture);
    void MovePair();
    void LiftPair();
    Vector2 PairOffset() const;

    TouchTracker* m_Touches;
    Gesture m_Gesture = Gesture::None;
    Vector2 m_Mouse;
    Vector2 m_PairCenter;
    float m_PairRadians = 0;
    /// Both are logarithms of a factor on the distance between the fingers.
    float m_Spread = 0;
    float m_SpreadToGo = 0;
    bool m_WheelPinches = true;
};

} // namespace engine
