#pragma once

#include "ui/gestures/Gesture.h"

namespace QEL {

/// One finger is lifted without ever having strayed from where it came down.
class OneFingerTapGesture final : public Gesture
{
public:
    GestureType type() const override { return GestureType::kOneFingerTap; }

    /// Of the release.
    Vector2 position() const { return mReleasedPosition; }
    /// Of the press.
    Vector3 worldPosition() const { return mWorldPosition; }
    int fingerID() const { return mFingerID; }

private:
    bool Recognise(Touches touches) override;
    bool Release(const ITouch& touch);

    Vector2 mPressedPosition;
    Vector2 mReleasedPosition;
    Vector3 mWorldPosition;
    int mFingerID = 0;
    bool mOutOfRange = false;
};

} // namespace QEL
