/*
 * Poses mouse buttons as fingers, with one lasting touch object for each of three buttons. Button
 * and wheel reports update an object, and `Report` lists it if it is alive. Lifted and scrolled
 * touches also wait in `mPendingTouches`, so that they can still be read until the next report of
 * the left button, which resets them and empties the list.
 */
#include "ui/touch/InputSimulator.h"

#include "engine/loop/Time.h"
#include "ui/input/InputMgr.h"

#include <algorithm>

namespace QEL {

namespace {

constexpr std::array kHeardStates{MouseButtonState::Down, MouseButtonState::Press, MouseButtonState::Up};

void AddOnce(std::vector<Ptr<TouchSimulator>>& touches, const Ptr<TouchSimulator>& touch)
{
    if (std::ranges::find(touches, touch) == touches.end()) {
        touches.push_back(touch);
    }
}

} // namespace

InputSimulator::InputSimulator() : mTouches{New<TouchSimulator>(0), New<TouchSimulator>(1), New<TouchSimulator>(2)} {}

void InputSimulator::RegisterTouch()
{
    for (const MouseButtonState state : kHeardStates) {
        InputMgr::I().RegisterMouseButtonState(this, state, {this, &InputSimulator::OnMouseButton});
    }
    InputMgr::I().RegisterMouseWheel(this, {this, &InputSimulator::OnMouseWheel});
}

void InputSimulator::UnRegisterTouch()
{
    InputMgr::I().UnRegisterMouseWheel(this);
    for (const MouseButtonState state : kHeardStates) {
        InputMgr::I().UnRegisterMouseButtonState(this, state);
    }
}

// The button's number is the index; `at` throws for one beyond the third.
const Ptr<TouchSimulator>& InputSimulator::TouchOf(MouseButton button) const
{
    return mTouches.at(static_cast<std::size_t>(button));
}

void InputSimulator::OnMouseButton(MouseButton button, MouseButtonState state, Vector2 position, Vector2 /*delta*/)
{
    // This must come before the update below: a press that follows a release uses the same object,
    // and clearing afterwards would wipe the new press.
    if (button == MouseButton::Left) {
        RemovePendingTouches();
    }
    const Ptr<TouchSimulator>& touch = TouchOf(button);
    if (state == MouseButtonState::Down) {
        touch->SetState(MapTouchState::Touch);
        // Only a press or a turn of the wheel makes a touch alive, so a `Press` report without an
        // earlier `Down` is not listed.
        touch->alive = true;
    } else if (state == MouseButtonState::Press) {
        touch->SetState(MapTouchState::Touching);
    } else {
        touch->SetState(MapTouchState::Release);
        // The touch stays alive for now, so `Report` still lists it with its `Release` state.
        AddOnce(mPendingTouches, touch);
    }
    touch->SetValueUpdateTime(Time::ScaledTime());
    touch->AddPosition(position);
    Report(touch);
}

void InputSimulator::OnMouseWheel(Vector3 position, Vector2 delta)
{
    const Ptr<TouchSimulator>& touch = TouchOf(MouseButton::Middle);
    if (delta.y != 0) {
        touch->alive = true;
        touch->SetScrollDelta(delta);
        touch->AddPosition(position.XY());
        AddOnce(mPendingTouches, touch);
    }
    // Without vertical scrolling this only lists the middle touch again, if it is alive.
    Report(touch);
}

void InputSimulator::Report(const Ptr<TouchSimulator>& touch)
{
    if (touch->alive) {
        AddOnce(mValidTouches, touch);
    }
}

void InputSimulator::RemovePendingTouches()
{
    // `std::exchange` empties the pending list as it hands over the old entries.
    for (const Ptr<TouchSimulator>& touch : std::exchange(mPendingTouches, {})) {
        touch->Reset();
        touch->alive = false;
    }
    mValidTouches.clear();
    // `Reset` leaves the scroll delta alone, so the notches would otherwise carry over into the
    // next cycle.
    TouchOf(MouseButton::Middle)->SetScrollDelta({});
}

} // namespace QEL
