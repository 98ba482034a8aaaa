#pragma once

#include "base/math/Vector3.h"
#include "ui/input/InputStates.h"
#include "ui/touch/ITouchManagerImpl.h"
#include "ui/touch/TouchSimulator.h"

#include <array>
#include <vector>

namespace QEL {

/// A touch source for a mouse: its buttons are three fingers, and the wheel scrolls the middle one. Every report of the
/// left button starts a new cycle. It hears the mouse only while `InputMgr::SimulateTouchWithMouse` is off.
/// Main thread only.
class InputSimulator final : public Object, public ITouchManagerImpl
{
public:
    InputSimulator();

    int touchCount() const override { return static_cast<int>(mValidTouches.size()); }
    int deviceTouchCount() const override { return touchCount(); }
    Ptr<ITouch> GetTouch(int index) const override { return mValidTouches.at(index); }
    void ClearTouches() override {}
    void Update() override {}
    void RegisterTouch() override;
    void UnRegisterTouch() override;

private:
    const Ptr<TouchSimulator>& TouchOf(MouseButton button) const;
    void OnMouseButton(MouseButton button, MouseButtonState state, Vector2 position, Vector2 delta);
    void OnMouseWheel(Vector3 position, Vector2 delta);
    void Report(const Ptr<TouchSimulator>& touch);
    void RemovePendingTouches();

    std::array<Ptr<TouchSimulator>, 3> mTouches;
    /// Those reported in this cycle.
    std::vector<Ptr<TouchSimulator>> mValidTouches;
    /// Those that end with this cycle.
    std::vector<Ptr<TouchSimulator>> mPendingTouches;
};

} // namespace QEL
