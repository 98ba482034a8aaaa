#pragma once

#include "ui/gestures/Gesture.h"

#include <optional>

namespace QEL {

/// Two presses close together in time and place. It is recognised at the second press.
class DoubleClickGesture final : public Gesture
{
public:
    /// In seconds of real time.
    static constexpr float INTERVAL = 0.3f;
    /// In pixels.
    static constexpr float DISTANCE_TOLERANCE = 50;

    GestureType type() const override { return GestureType::DoubleClick; }

    // Of the first press.
    Vector2 ClickPosition() const { return m_ClickPosition; }
    Vector3 ClickWorldPosition() const { return m_ClickWorldPosition; }

private:
    bool Recognise(Touches touches) override;

    Vector2 m_ClickPosition;
    Vector3 m_ClickWorldPosition;
    /// Of a first press that waits for its second.
    std::optional<double> m_LastClickTime;
};

} // namespace QEL
