#pragma once

#include "core/events/Handler.h"
#include "core/frame/UpdateHandlerList.h"
#include "core/module/ModuleEvents.h"
#include "core/module/SingletonModule.h"

#include <type_traits>

namespace QEL {

/// Per-frame and per-second work for objects that are neither modules nor components. Main thread only.
///
///     FrameUpdateRegistry::I().RegisterUpdate(this, &Actor::Tick);                    // Tick(float dt) or Tick()
///     FrameUpdateRegistry::I().RegisterLateUpdate(name, {this, &Window::LateTick});   // keyed by a name
///
/// A listener has one handler per list, which runs from the registry's next update on. Registering again keeps the
/// old handler, and revives it if it was unregistered in the same frame, unless its owner is gone.
class FrameUpdateRegistry final : public SingletonModule<FrameUpdateRegistry>,
                                  public IFrameUpdateEvent,
                                  public IFrameLateUpdateEvent
{
public:
    // The lists outlive a log-out, and fill before the registry is a module: their listeners unregister themselves.
    void Init() override {}
    void DeInit() override { m_SinceLastSecond = 0; }

    template <class Listener, class Handler = Action<float>>
    void RegisterUpdate(const Listener& listener, Handler handler)
    {
        Add(m_Update, listener, std::move(handler));
    }

    template <class Listener, class Handler = Action<float>>
    void RegisterLateUpdate(const Listener& listener, Handler handler)
    {
        Add(m_LateUpdate, listener, std::move(handler));
    }

    /// The handler runs about once a second, with the time since the last round.
    template <class Listener, class Handler = Action<float>>
    void RegisterPerSecondUpdate(const Listener& listener, Handler handler)
    {
        Add(m_PerSecond, listener, std::move(handler));
    }

    void UnregisterUpdate(const ListenerKey& listener) { m_Update.Remove(listener); }
    void UnregisterLateUpdate(const ListenerKey& listener) { m_LateUpdate.Remove(listener); }
    void UnregisterPerSecondUpdate(const ListenerKey& listener) { m_PerSecond.Remove(listener); }

    /// Skips the listener's update, keeping its place, until it is resumed (see `UpdateHandlerList::SetPaused`).
    void PauseUpdate(const ListenerKey& listener, bool paused) { m_Update.SetPaused(listener, paused); }

    void Update(float dt) override;
    void LateUpdate(float dt) override;

private:
    template <class Handler>
    struct PlainMethod : std::false_type
    {};

    template <class Class>
    struct PlainMethod<void (Class::*)(float)> : std::true_type
    {
        using Type = Class;
        using Erased = UpdateHandlerList::Method;
    };

    template <class Class>
    struct PlainMethod<void (Class::*)()> : std::true_type
    {
        using Type = Class;
        using Erased = UpdateHandlerList::MethodWithoutTime;
    };

    /// A method `void(float)` or `void()` of the listener's own object, which the list calls through its member
    /// pointer.
    template <class Listener, class Handler>
    static constexpr bool IsPlainMethod = [] {
        if constexpr (PlainMethod<Handler>::value) {
            using Class = typename PlainMethod<Handler>::Type;
            return requires(Handler handler, const Listener& listener) {
                static_cast<typename PlainMethod<Handler>::Erased>(handler);
                static_cast<Object*>(static_cast<Class*>(&*listener));
            };
        } else {
            return false;
        }
    }();

    template <class Listener, class Handler>
    static void Add(UpdateHandlerList& list, const Listener& listener, Handler handler)
    {
        if constexpr (IsPlainMethod<Listener, Handler>) {
            // The listener's key holds the same object that the method's class leads to: its one `Object`.
            list.Add(listener, static_cast<typename PlainMethod<Handler>::Erased>(handler));
        } else {
            list.Add(listener, Bind(listener, std::move(handler)));
        }
    }

    template <class Listener, class Handler>
    static Action<float> Bind(const Listener& listener, Handler handler)
    {
        if constexpr (std::is_member_function_pointer_v<Handler>) {
            return {&*listener, BindHandler<float>(listener, handler)};
        } else {
            return BindHandler<float>(listener, std::move(handler));
        }
    }

    UpdateHandlerList m_Update;
    UpdateHandlerList m_LateUpdate;
    UpdateHandlerList m_PerSecond;
    float m_SinceLastSecond = 0;
};

} // namespace QEL
