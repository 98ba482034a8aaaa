#pragma once

#include "ui/touch/EngineTouch.h"
#include "ui/touch/ITouchManagerImpl.h"

#include <span>
#include <vector>

namespace engine {
struct Touch;
} // namespace engine

namespace QEL {

/// The fingers on the screen as a touch source. It hears only frames that have touches off the UI, so a released touch
/// stays listed until the next finger comes down. On a desktop, a frame in which the wheel turns with no finger down
/// has one touch, in place of a lifted one, at the pointer, that carries the notches, and so has the frame after,
/// without them; while the source is registered the wheel makes no pinch, and the right button's twist takes the
/// wheel's pinch instead. Main thread only.
class EngineInput final : public Object, public ITouchManagerImpl
{
public:
    static constexpr int kWheelFinger = -1;

    int touchCount() const override;
    int deviceTouchCount() const override;
    Ptr<ITouch> GetTouch(int index) const override;
    void ClearTouches() override { mTouchies.clear(); }
    void Update() override {}
    void RegisterTouch() override;
    void UnRegisterTouch() override;

private:
    void OnTouchStateChanged(std::span<const Touch> touches);
    void Follow(const Touch& touch);
    /// The wheel's touch of this frame, or none.
    Ptr<EngineTouch> WheelTouch() const;

    /// In the order in which they came down.
    std::vector<Ptr<EngineTouch>> mTouchies;
    Ptr<EngineTouch> mWheel = New<EngineTouch>(kWheelFinger);
    bool mRegistered = false;
    mutable int mLastNotchFrame = -2;
};

} // namespace QEL
