/*
 * Translates mouse events into finger events for a TouchTracker. The current gesture decides what
 * an event means: a press uses one finger, while pinch and twist share a pair that lies opposite
 * each other around a fixed centre, placed by an angle and a spread. Buttons and movement act as
 * they arrive, but wheel notches only add to m_SpreadToGo, which BeginFrame uses up step by step.
 */
#include "engine/input/MouseFingers.h"

#include "engine/host/Screen.h"
#include "engine/input/TouchTracker.h"

#include <cmath>

namespace engine {

namespace {

constexpr int kMouseFinger = 0;
// Beyond the ids of ten real fingers.
constexpr int kFirstOfPair = 10;
constexpr int kSecondOfPair = 11;

// The distance of each finger from the centre at the start: 120 pixels on a screen 1000 wide, so
// the two are 240 apart.
constexpr float kPairRadiusInScreenWidths = 0.12f;
// A logarithm: one notch multiplies the distance by exp(0.14), about 1.15.
constexpr float kSpreadPerNotch = 0.14f;
constexpr float kSpreadShareEachFrame = 0.35f;
constexpr float kLeastSpreadStep = 0.01f;
/// Further than this the fingers would meet or leave the screen, so they lift and start over.
constexpr float kMostSpread = 0.9f;

} // namespace

void MouseFingers::Move(Vector2 position)
{
    m_Mouse = position;
    if (m_Gesture == Gesture::Press) {
        m_Touches->Move(kMouseFinger, position);
    } else if (m_Gesture == Gesture::Twist) {
        // Dragging across the full width is half a turn. On a screen 1000 wide, 250 pixels to the
        // right give an eighth of a turn.
        m_PairRadians = (position.x - m_PairCenter.x) / Screen::Size().x * kPi;
        MovePair();
    }
}

void MouseFingers::LeftButton(bool down)
{
    if (down && m_Gesture != Gesture::Press) {
        LiftPair();
        // Otherwise the rest of an interrupted pinch would start again once the button is up.
        m_SpreadToGo = 0;
        m_Gesture = Gesture::Press;
        m_Touches->Down(kMouseFinger, m_Mouse);
    } else if (!down && m_Gesture == Gesture::Press) {
        m_Gesture = Gesture::None;
        m_Touches->Up(kMouseFinger, m_Mouse);
    }
}

void MouseFingers::RightButton(bool down)
{
    if (down && m_Gesture != Gesture::Press) {
        LiftPair();
        m_SpreadToGo = 0;
        PutPairDown(Gesture::Twist);
    } else if (!down && m_Gesture == Gesture::Twist) {
        LiftPair();
    }
}

void MouseFingers::Wheel(float notches)
{
    if (m_Gesture == Gesture::Twist) {
        // Counts even when the wheel alone makes no pinch.
        m_SpreadToGo += notches * kSpreadPerNotch;
    } else if (m_WheelPinches && (m_Gesture == Gesture::None || m_Gesture == Gesture::Pinch)) {
        m_SpreadToGo += notches * kSpreadPerNotch;
    }
}

void MouseFingers::Forget()
{
    m_Gesture = Gesture::None;
    m_SpreadToGo = 0;
}

void MouseFingers::BeginFrame()
{
    if (m_Gesture == Gesture::None && m_SpreadToGo != 0) {
        PutPairDown(Gesture::Pinch);
        // The tracker gives a finger one step a frame, so the spread starts in the next one.
        return;
    }
    if (m_Gesture == Gesture::Twist) {
        // The twist's fingers stay down at the end of the spread, and stop short of meeting or leaving the screen.
        if (m_SpreadToGo == 0 || std::abs(m_Spread + m_SpreadToGo) > kMostSpread) {
            // At a spread of 0.84 another 0.14 would pass the limit, so the whole remainder is
            // dropped.
            m_SpreadToGo = 0;
            return;
        }
    } else if (m_Gesture != Gesture::Pinch) {
        return;
    } else if (m_SpreadToGo == 0 || std::abs(m_Spread) > kMostSpread) {
        // What is left of the spread survives the lift, so a pinch that got too wide or too narrow
        // goes on with a new pair in the next frame.
        LiftPair();
        return;
    }
    // From one notch, 0.14, the first step takes 0.049 and leaves 0.091. The lower bound ends the
    // tail: a remainder below 0.01 is taken whole, which makes it exactly zero, as the tests above
    // need.
    const float limit = Clamp(std::abs(m_SpreadToGo) * kSpreadShareEachFrame, kLeastSpreadStep, kSpreadPerNotch);
    const float step = Clamp(m_SpreadToGo, -limit, limit);
    m_Spread += step;
    m_SpreadToGo -= step;
    MovePair();
}

void MouseFingers::PutPairDown(Gesture gesture)
{
    m_Gesture = gesture;
    m_PairCenter = m_Mouse;
    m_PairRadians = 0;
    m_Spread = 0;
    m_Touches->Down(kFirstOfPair, m_PairCenter - PairOffset(), TouchType::Indirect);
    m_Touches->Down(kSecondOfPair, m_PairCenter + PairOffset(), TouchType::Indirect);
}

void MouseFingers::MovePair()
{
    m_Touches->Move(kFirstOfPair, m_PairCenter - PairOffset());
    m_Touches->Move(kSecondOfPair, m_PairCenter + PairOffset());
}

void MouseFingers::LiftPair()
{
    // Does nothing unless a pair is down, so callers need not check.
    if (m_Gesture == Gesture::Pinch || m_Gesture == Gesture::Twist) {
        m_Gesture = Gesture::None;
        m_Touches->Up(kFirstOfPair, m_PairCenter - PairOffset());
        m_Touches->Up(kSecondOfPair, m_PairCenter + PairOffset());
    }
}

Vector2 MouseFingers::PairOffset() const
{
    const float radius = Screen::Size().x * kPairRadiusInScreenWidths * std::exp(m_Spread);
    return Vector2(std::cos(m_PairRadians), std::sin(m_PairRadians)) * radius;
}

} // namespace engine
