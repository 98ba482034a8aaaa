#include "ui/input/InputMgr.h"

#include "core/log/D.h"
#include "core/values/TypeName.h"
#include "engine/input/Input.h"
#include "engine/ui/events/EventSystem.h"
#include "ui/input/ListenerTable.h"

#include <algorithm>
#include <variant>

namespace QEL {

namespace {

constexpr Vector2 kUnknownPosition{-kInfinity, -kInfinity};
constexpr std::string_view kSingleTouchTwice = "SingleTouchCallback callback 回调 listener({0}) 重复，已覆盖.";

struct GlobalChange
{
    ListenerKey Listener;
    TouchPhase Phase;
    InputMgr::TouchCallback Function;
};

template <class Key, class Function>
void Register(ListenerTable<Key, Function>& table, Key key, const ListenerKey& listener, Function callback,
              std::string_view duplicateText)
{
    if (!table.Set(key, listener, std::move(callback))) {
        const Object* const owner = listener.Owner().Get();
        D::I().Assert(false, duplicateText, owner ? FullTypeName(typeid(*owner)) : "static");
    }
}

KeyState StateOf(KeyCode key)
{
    if (Input::GetKeyDown(key)) {
        return KeyState::Down;
    }
    if (Input::GetKey(key)) {
        return KeyState::Press;
    }
    return Input::GetKeyUp(key) ? KeyState::Up : KeyState::None;
}

} // namespace

struct InputMgr::Registries
{
    ListenerTable<int, MultiTouchCallback> MultiPointTouch;
    ListenerTable<TouchPhase, TouchCallback> SingleTouch;
    ListenerTable<TouchPhase, TouchCallback> GlobalSingleTouch;
    ListenerTable<KeyCode, KeyCallback> Keys;
    ListenerTable<MouseButtonState, MouseButtonCallback> MouseButtons;
    ListenerTable<std::monostate, MouseWheelCallback> MouseWheel;

    std::vector<GlobalChange> GlobalCbRegisterList;
    std::vector<GlobalChange> GlobalCbDelList;
};

InputMgr::InputMgr() : m_Registries(std::make_unique<Registries>()) {}

InputMgr::~InputMgr() = default;

void InputMgr::Init()
{
    Reset();
}

void InputMgr::DeInit()
{
    Reset();
}

void InputMgr::Reset()
{
    *m_Registries = {};
    m_Touches.clear();
    m_LastMousePixelPos = kUnknownPosition;
}

void InputMgr::Update(float /*dt*/)
{
    m_Touches.clear();
    if (!IsPointerOnUI()) {
        DispatchTouches();
    }
    DispatchGlobalTouch();
    if (!SimulateTouchWithMouse) {
        DispatchMouse();
    }
    DispatchKeys();
}

void InputMgr::DispatchTouches()
{
    const std::span<const Touch> touches = Input::Touches();
    if (touches.empty()) {
        return;
    }
    m_Touches.assign(touches.begin(), touches.end());
    m_Registries->MultiPointTouch.Raise(kAnyTouchCount, touches);
    m_Registries->MultiPointTouch.Raise(static_cast<int>(touches.size()), touches);
    if (touches.size() == 1) {
        m_Registries->SingleTouch.Raise(touches.front().Phase, touches.front());
    }
}

void InputMgr::DispatchGlobalTouch()
{
    if (Input::TouchCount() == 0) {
        return;
    }
    const Touch first = Input::GetTouch(0);
    m_GlobalCbInvokeBegin = true;
    m_Registries->GlobalSingleTouch.Raise(first.Phase, first);
    m_GlobalCbInvokeBegin = false;
    ApplyQueuedGlobalChanges();
}

void InputMgr::ApplyQueuedGlobalChanges()
{
    for (GlobalChange& change : std::exchange(m_Registries->GlobalCbRegisterList, {})) {
        RegisterGlobalSingleTouchByState(change.Listener, change.Phase, std::move(change.Function));
    }
    for (const GlobalChange& change : std::exchange(m_Registries->GlobalCbDelList, {})) {
        UnRegisterGlobalSingleTouchByState(change.Listener, change.Phase);
    }
}

void InputMgr::DispatchMouse()
{
    const Vector2 position = Input::MousePosition();
    for (const MouseButton button : {MouseButton::Left, MouseButton::Right, MouseButton::Middle}) {
        MouseButtonState state{};
        Vector2 delta;
        GetMouseStateInfo(static_cast<int>(button), m_LastMousePixelPos, state, delta);
        if (state != MouseButtonState::None) {
            m_Registries->MouseButtons.Raise(state, button, state, position, delta);
        }
    }
    if (MouseScrollDelta() != Vector2::Zero) {
        m_Registries->MouseWheel.Raise({}, Vector3(position), MouseScrollDelta());
    }
    m_LastMousePixelPos = position;
}

void InputMgr::DispatchKeys()
{
    for (const KeyCode key : m_Registries->Keys.Keys()) {
        if (const KeyState state = StateOf(key); state != KeyState::None) {
            m_Registries->Keys.Raise(key, key, state);
        }
    }
}

Touch InputMgr::GetTouch(int index) const
{
    if (index < 0 || index >= TouchCount()) {
        D::Error("GetTouch index({0}) out of range.", index);
        return {};
    }
    return m_Touches[index];
}

bool InputMgr::IsPointerOnUI() const
{
    const Ref<EventSystem> events = EventSystem::Current();
    const auto isOnUi = [&events](const Touch& touch) { return events->IsPointerOverUi(touch.FingerId); };
    return events && (events->IsPointerOverUi() || std::ranges::any_of(Input::Touches(), isOnUi));
}

Vector2 InputMgr::MouseScrollDelta() const
{
    return Input::MouseScrollDelta();
}

void InputMgr::RegisterMultiPointTouch(const ListenerKey& listener, MultiTouchCallback callback, int touchCount)
{
    Register(m_Registries->MultiPointTouch, touchCount, listener, std::move(callback),
             "MultiPointTouch callback 回调 listener({0}) 重复，已覆盖.");
}

void InputMgr::UnRegisterMultiPointTouch(const ListenerKey& listener, int touchCount)
{
    m_Registries->MultiPointTouch.Remove(touchCount, listener);
}

void InputMgr::RegisterSingleTouchByState(const ListenerKey& listener, TouchPhase phase, TouchCallback callback)
{
    Register(m_Registries->SingleTouch, phase, listener, std::move(callback), kSingleTouchTwice);
}

void InputMgr::UnRegisterSingleTouchByState(const ListenerKey& listener, TouchPhase phase)
{
    m_Registries->SingleTouch.Remove(phase, listener);
}

void InputMgr::RegisterGlobalSingleTouchByState(const ListenerKey& listener, TouchPhase phase, TouchCallback callback)
{
    if (m_GlobalCbInvokeBegin) {
        m_Registries->GlobalCbRegisterList.push_back({listener, phase, std::move(callback)});
    } else {
        Register(m_Registries->GlobalSingleTouch, phase, listener, std::move(callback), kSingleTouchTwice);
    }
}

void InputMgr::UnRegisterGlobalSingleTouchByState(const ListenerKey& listener, TouchPhase phase)
{
    if (m_GlobalCbInvokeBegin) {
        m_Registries->GlobalCbDelList.push_back({listener, phase, {}});
    } else {
        m_Registries->GlobalSingleTouch.Remove(phase, listener);
    }
}

void InputMgr::RegisterKeyBoard(const ListenerKey& listener, KeyCode key, KeyCallback callback)
{
    Register(m_Registries->Keys, key, listener, std::move(callback),
             "KeyClick callback 回调 listener({0}) 重复，已覆盖.");
}

void InputMgr::UnRegisterKeyBoard(const ListenerKey& listener, KeyCode key)
{
    m_Registries->Keys.Remove(key, listener);
}

void InputMgr::RegisterMouseButtonState(const ListenerKey& listener, MouseButtonState state,
                                        MouseButtonCallback callback)
{
    Register(m_Registries->MouseButtons, state, listener, std::move(callback),
             "MouseButton callback 回调 listener({0}) 重复，已覆盖.");
}

void InputMgr::UnRegisterMouseButtonState(const ListenerKey& listener, MouseButtonState state)
{
    m_Registries->MouseButtons.Remove(state, listener);
}

void InputMgr::RegisterMouseWheel(const ListenerKey& listener, MouseWheelCallback callback)
{
    Register(m_Registries->MouseWheel, {}, listener, std::move(callback),
             "ResisterMouseWheel callback 回调 id({0}) 重复，已覆盖.");
}

void InputMgr::UnRegisterMouseWheel(const ListenerKey& listener)
{
    m_Registries->MouseWheel.Remove({}, listener);
}

bool InputMgr::CheckMouseButton(int button)
{
    return Input::GetMouseButton(button) || Input::GetMouseButtonDown(button) || Input::GetMouseButtonUp(button);
}

void InputMgr::GetMouseStateInfo(int button, Vector2 lastPosition, MouseButtonState& state, Vector2& delta)
{
    constexpr float kRestingSquaredDelta = 0.0001f;
    delta = lastPosition.x < 0 ? Vector2::Zero : Input::MousePosition() - lastPosition;
    if (Input::GetMouseButtonDown(button)) {
        state = MouseButtonState::Down;
    } else if (Input::GetMouseButton(button)) {
        state = delta.SqrMagnitude() > kRestingSquaredDelta ? MouseButtonState::Press : MouseButtonState::Stationary;
    } else {
        state = Input::GetMouseButtonUp(button) ? MouseButtonState::Up : MouseButtonState::None;
    }
}

TouchPhase InputMgr::CalcTouchPhaseByMouseState(MouseButtonState state)
{
    switch (state) {
    case MouseButtonState::Down:
        return TouchPhase::Began;
    case MouseButtonState::Stationary:
        return TouchPhase::Stationary;
    case MouseButtonState::Press:
        return TouchPhase::Moved;
    case MouseButtonState::Up:
        return TouchPhase::Ended;
    default:
        return TouchPhase::Canceled;
    }
}

Touch InputMgr::CreateTouchByMouse(float dt, MouseButtonState state, Vector2 delta)
{
    return {.Position = Input::MousePosition(),
            .DeltaPosition = delta,
            .DeltaTime = dt,
            .Phase = CalcTouchPhaseByMouseState(state),
            .Type = TouchType::Indirect};
}

} // namespace QEL
