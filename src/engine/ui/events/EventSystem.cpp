/*
 * Turns the input of a frame into events for nodes, with one PointerTracker for each finger, and
 * keeps the selected node. Enabled systems share a list, and a single frame loop callback runs the
 * one at its front. ProcessInput first forgets the fingers that lifted in the last frame, then
 * handles the mouse, the touches and the keys. The mouse causes scroll events alone, while
 * presses, drags and clicks come from touches.
 */
#include "engine/ui/events/EventSystem.h"

#include "base/object/Immortal.h"
#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/events/EventDispatch.h"
#include "engine/ui/events/PointerTracker.h"
#include "engine/ui/events/Raycaster.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

constexpr int kLeftMouseId = -1;
constexpr int kMiddleMouseId = -3;

std::vector<Ref<EventSystem>>& EnabledSystems()
{
    return Immortal<std::vector<Ref<EventSystem>>>();
}

void RunCurrentSystem()
{
    if (const Ref<EventSystem> system = EventSystem::Current()) {
        system->ProcessInput();
    }
}

} // namespace

void EventSystem::RegisterType()
{
    Reflect<EventSystem, Component>("EventSystem").Field("DragThreshold", &EventSystem::DragThreshold);
}

Ref<EventSystem> EventSystem::Current()
{
    return EnabledSystems().empty() ? nullptr : EnabledSystems().front();
}

std::vector<PointerHit> EventSystem::RaycastAll(Vector2 screenPoint) const
{
    return Raycaster::CastAll(screenPoint);
}

bool EventSystem::IsPointerOverUi(int pointerId) const
{
    // The ids are negative, so the left button is the upper end of the range: -1, -2 and -3 all
    // get the answer for the mouse.
    if (pointerId <= kLeftMouseId && pointerId >= kMiddleMouseId) {
        return m_IsMouseOverUi;
    }
    if (m_HeldOffFingers.contains(pointerId)) {
        return true;
    }
    const auto finger = m_Fingers.find(pointerId);
    return finger != m_Fingers.end() && finger->second->IsOverUi();
}

void EventSystem::HoldOffPresses(double seconds)
{
    // A shorter hold-off cannot cut a longer one: 5 seconds asked for at time 10 end at 15, and 1
    // second asked for at time 12 leaves that end as it is.
    m_HoldOffEnd = std::max(m_HoldOffEnd, Time::UnscaledTime() + seconds);
}

void EventSystem::SetSelected(Ref<Node> node)
{
    EventData cause;
    SetSelected(std::move(node), cause);
}

void EventSystem::SetSelected(Ref<Node> node, EventData& cause)
{
    // A handler that selects something during the change would start a second change inside the
    // first. ExecuteOn logs what handlers throw, so the flag is cleared again after a failing one.
    if (m_IsChangingSelection || node.Get() == m_Selected.Get()) {
        return;
    }
    m_IsChangingSelection = true;
    ExecuteOn(m_Selected, &IDeselectHandler::OnDeselect, cause);
    // Changed between the two events: a deselect handler still finds the old node in Selected, a
    // select handler the new one.
    m_Selected = std::move(node);
    ExecuteOn(m_Selected, &ISelectHandler::OnSelect, cause);
    m_IsChangingSelection = false;
}

void EventSystem::ProcessInput()
{
    std::erase_if(m_Fingers, [](const auto& finger) { return finger.second->IsLifted(); });
    std::erase_if(m_HeldOffFingers, [](const auto& finger) { return finger.second; });
    // The mouse goes first: a click may close the window that it was over.
    ProcessMouse();
    for (const Touch& touch : Input::Touches()) {
        // Asked again for each touch, since a handler may have disabled this system, and OnDisable
        // has then cancelled its fingers.
        if (touch.Type == TouchType::Direct && IsActiveAndEnabled()) {
            ProcessTouch(touch);
        }
    }
    ProcessKeys();
}

void EventSystem::OnEnable()
{
    // A static local is initialized once, so the callback is added by the first system enabled and
    // not again by later ones.
    [[maybe_unused]] static const CallbackId joined = FrameLoop::On(FramePhase::UiEvents).Add(RunCurrentSystem);
    EnabledSystems().emplace_back(this);
}

void EventSystem::OnDisable()
{
    std::erase(EnabledSystems(), Ref<EventSystem>(this));
    m_IsMouseOverUi = false;
    m_HeldOffFingers.clear();
    // The map is emptied before the loop, because Cancel runs handlers and these may reach this
    // system again. Lifted fingers have already had their last events.
    for (const auto& [id, finger] : std::exchange(m_Fingers, {})) {
        if (!finger->IsLifted()) {
            finger->Cancel();
        }
    }
}

void EventSystem::ProcessTouch(const Touch& touch)
{
    // A finger that was already down when this system began to work counts for IsPointerOverUi, but presses nothing.
    const bool isPress = touch.Phase == TouchPhase::Began;
    if (isPress && Time::UnscaledTime() < m_HoldOffEnd) {
        m_HeldOffFingers[touch.FingerId] = false;
    }
    // The entry outlasts the hold-off itself: a finger that came down during it stays ignored
    // until it lifts, however late that is.
    if (const auto heldOff = m_HeldOffFingers.find(touch.FingerId); heldOff != m_HeldOffFingers.end()) {
        heldOff->second = touch.IsLifted();
        return;
    }
    // The tracker starts at the position of the touch, so the first MoveTo gives a movement of
    // zero.
    if (isPress || !m_Fingers.contains(touch.FingerId)) {
        m_Fingers[touch.FingerId] = New<PointerTracker>(touch.FingerId, touch.Position);
    }
    // This copy keeps the tracker alive when a handler disables the system and so empties
    // m_Fingers.
    const Ptr<PointerTracker> finger = m_Fingers[touch.FingerId];
    finger->MoveTo(touch.Position, FrontHit(touch.Position));

    if (isPress) {
        // A press on the selected node, or on something below it that has no select handler
        // nearer, keeps the selection. This comes before Press, so that a node selected by a down
        // handler is not deselected at once.
        if (FindHandler<ISelectHandler>(finger->Data().CurrentHit.Target).Get() != m_Selected.Get()) {
            SetSelected(nullptr, finger->Data());
        }
        finger->Press();
    } else if (touch.Phase == TouchPhase::Canceled) {
        finger->Cancel();
    } else {
        // The last movement counts before the release: with a threshold of 10, a finger that ends
        // 12 pixels from its press still begins a drag here.
        finger->Drag(DragThreshold);
        if (touch.Phase == TouchPhase::Ended) {
            finger->Release();
        }
    }
}

void EventSystem::ProcessMouse()
{
    PointerData data;
    data.PointerId = kLeftMouseId;
    data.Position = Input::MousePosition();
    data.ScrollDelta = Input::MouseScrollDelta();
    if (Input::IsMousePresent()) {
        data.CurrentHit = FrontHit(data.Position);
    }
    m_IsMouseOverUi = static_cast<bool>(data.CurrentHit.Target);
    if (data.ScrollDelta != Vector2::Zero) {
        ExecuteUpward(data.CurrentHit.Target, &IScrollHandler::OnScroll, data);
    }
}

void EventSystem::ProcessKeys()
{
    if (Input::GetKeyDown(KeyCode::Return)) {
        EventData data;
        // Goes to the selected node itself and does not climb to its ancestors.
        ExecuteOn(m_Selected, &ISubmitHandler::OnSubmit, data);
    }
}

PointerHit EventSystem::FrontHit(Vector2 screenPoint) const
{
    const std::vector<PointerHit> hits = RaycastAll(screenPoint);
    return hits.empty() ? PointerHit() : hits.front();
}

} // namespace engine
