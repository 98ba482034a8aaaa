#pragma once

#include "ui/touch/EngineTouch.h"

namespace QEL {

/// A mouse button that poses as a finger. One object serves every press of its button.
class TouchSimulator final : public EngineTouch
{
public:
    using EngineTouch::EngineTouch;

    Vector2 scrollDelta() const override { return mScrollDelta; }
    void SetScrollDelta(Vector2 delta) { mScrollDelta = delta; }

    /// Between the last two updates; 0 at the first.
    float deltaTime() const { return mDeltaTime; }
    void SetValueUpdateTime(double time)
    {
        mDeltaTime = static_cast<float>(time - mLastValueSetTime.value_or(time));
        mLastValueSetTime = time;
    }

    void Reset() override
    {
        EngineTouch::Reset();
        mLastValueSetTime.reset();
    }

private:
    Vector2 mScrollDelta;
    std::optional<double> mLastValueSetTime;
    float mDeltaTime = 0;
};

} // namespace QEL
