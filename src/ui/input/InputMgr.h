#pragma once

#include "base/math/Vector3.h"
#include "base/object/Callback.h"
#include "core/events/ListenerKey.h"
#include "core/module/ModuleEvents.h"
#include "core/module/SingletonModule.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "ui/input/InputStates.h"

#include <memory>
#include <span>
#include <vector>

namespace QEL {

/// The module through which the player's raw touches reach game code. A frame in which any finger is on the UI has no
/// touches here, except on the global channel, which always hears the first finger. Main thread only.
///
/// A listener has one callback under each key. Callbacks may register and unregister; `DeInit` drops them all.
class InputMgr final : public SingletonModule<InputMgr>, public IFrameUpdateEvent
{
public:
    using TouchCallback = Action<const Touch&>;
    using MultiTouchCallback = Action<std::span<const Touch>>;
    using KeyCallback = Action<KeyCode, KeyState>;
    /// Also gets the mouse's position and its movement since the last frame.
    using MouseButtonCallback = Action<MouseButton, MouseButtonState, Vector2, Vector2>;
    /// Gets the mouse's position and the wheel's notches.
    using MouseWheelCallback = Action<Vector3, Vector2>;

    static constexpr int kAnyTouchCount = -1;

    InputMgr();
    ~InputMgr() override;

    void Init() override;
    void DeInit() override;
    void Update(float dt) override;

    int TouchCount() const { return static_cast<int>(m_Touches.size()); }
    /// A bad index is logged and gives an empty touch.
    Touch GetTouch(int index) const;
    bool IsPointerOnUI() const;
    Vector2 MouseScrollDelta() const;

    void RegisterMultiPointTouch(const ListenerKey& listener, MultiTouchCallback callback,
                                 int touchCount = kAnyTouchCount);
    void UnRegisterMultiPointTouch(const ListenerKey& listener, int touchCount = kAnyTouchCount);

    /// Heard only while exactly one finger is down.
    void RegisterSingleTouchByState(const ListenerKey& listener, TouchPhase phase, TouchCallback callback);
    void UnRegisterSingleTouchByState(const ListenerKey& listener, TouchPhase phase);

    /// Changes made from inside a global callback take effect after the last of them: additions, then removals.
    void RegisterGlobalSingleTouchByState(const ListenerKey& listener, TouchPhase phase, TouchCallback callback);
    void UnRegisterGlobalSingleTouchByState(const ListenerKey& listener, TouchPhase phase);

    void RegisterKeyBoard(const ListenerKey& listener, KeyCode key, KeyCallback callback);
    void UnRegisterKeyBoard(const ListenerKey& listener, KeyCode key);

    void RegisterMouseButtonState(const ListenerKey& listener, MouseButtonState state, MouseButtonCallback callback);
    void UnRegisterMouseButtonState(const ListenerKey& listener, MouseButtonState state);

    void RegisterMouseWheel(const ListenerKey& listener, MouseWheelCallback callback);
    void UnRegisterMouseWheel(const ListenerKey& listener);

    /// Whether the button is held, or went down or up in this frame.
    static bool CheckMouseButton(int button);
    /// A `lastPosition` with a negative x is not known, and gives no movement.
    static void GetMouseStateInfo(int button, Vector2 lastPosition, MouseButtonState& state, Vector2& delta);
    static TouchPhase CalcTouchPhaseByMouseState(MouseButtonState state);
    static Touch CreateTouchByMouse(float dt, MouseButtonState state, Vector2 delta);

    /// Whether the mouse stands in for touches. Off, its buttons and wheel are raised as what they are.
    bool SimulateTouchWithMouse = true;

private:
    struct Registries;

    void Reset();
    void DispatchTouches();
    void DispatchGlobalTouch();
    void DispatchMouse();
    void DispatchKeys();
    void ApplyQueuedGlobalChanges();

    std::unique_ptr<Registries> m_Registries;
    std::vector<Touch> m_Touches;
    Vector2 m_LastMousePixelPos;
    bool m_GlobalCbInvokeBegin = false;
};

} // namespace QEL
