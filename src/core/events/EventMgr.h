#pragma once

#include "core/events/EventCall.h"
#include "core/events/Handler.h"
#include "core/events/ListenerKey.h"
#include "core/module/SingletonModule.h"

#include <functional>
#include <memory>
#include <source_location>
#include <string_view>
#include <typeinfo>

namespace QEL {

namespace detail {

template <class T>
consteval bool IsNamedLikeAnEvent()
{
    const std::string_view name = std::source_location::current().function_name();
    return name.find("TEvent") != name.npos || name.find("Tevent") != name.npos;
}

} // namespace detail

/// An event is a plain struct whose name begins with "TEvent". The feature that raises it declares it.
template <class T>
concept ITEvent = std::is_class_v<T> && detail::IsNamedLikeAnEvent<T>();

/// The event bus. Main thread only.
///
///     EventMgr::I().RegisterEvent(this, &Hud::OnResume);                  // void OnResume(const TEventX&)
///     EventMgr::I().RegisterEvent<TEventX>(this, &Hud::Refresh);          // void Refresh()
///     EventMgr::I().RegisterEvent("Name", [](const TEventX& event) {});
///     EventMgr::I().FireEvent(this, TEventX{.Count = 1});
///     EventMgr::I().UnregisterEvent(this);
///
/// A raise calls the listeners of its sender, then those of any sender, each group newest first. A listener added
/// during a raise waits for the next; one removed before its turn, or whose object is gone, is not called.
class EventMgr final : public SingletonModule<EventMgr>
{
public:
    EventMgr();
    ~EventMgr() override;

    /// Drops every registration.
    void Init() override;
    void DeInit() override {}

    /// A listener has one handler per event type and sender; registering again replaces it and keeps its place.
    /// A handler of the form `bool(Event&)` hears `FireEventRef`, any other `FireEvent`.
    template <class Event = void, class Listener, class Handler>
    void RegisterEvent(const Listener& listener, Handler handler, const ListenerKey& sender = {})
    {
        using Parameter = HandlerParameter<Handler>;
        using Type = std::conditional_t<std::is_void_v<Event>, std::remove_cvref_t<Parameter>, Event>;
        static_assert(ITEvent<Type>, "name the event: RegisterEvent<TEventX>(listener, handler)");

        if constexpr (std::is_same_v<Parameter, Type&>) {
            auto call = [bound = BindHandler<Type&>(listener, std::move(handler))](void* event) mutable -> bool {
                return bound(*static_cast<Type*>(event));
            };
            Register(typeid(Type), listener, sender, Kind::Ref, EventCall(std::move(call)));
        } else {
            auto call = [bound = BindHandler<const Type&>(listener, std::move(handler))](void* event) mutable {
                static_cast<void>(bound(*static_cast<const Type*>(event)));
                return false;
            };
            Register(typeid(Type), listener, sender, Kind::In, EventCall(std::move(call)));
        }
    }

    template <class Event>
    void UnregisterEvent(const ListenerKey& listener, const ListenerKey& sender = {})
    {
        Unregister(typeid(Event), listener, sender);
    }

    /// Removes the listener from every event type and sender.
    void UnregisterEvent(const ListenerKey& listener);

    /// Removes the listener from every event type of one sender.
    void UnregisterEvent(const ListenerKey& listener, const ListenerKey& sender);

    /// A handler that throws is logged, and the others still run.
    template <ITEvent Event>
    void FireEvent(const ListenerKey& sender, const Event& event = {})
    {
        Fire(typeid(Event), sender, Kind::In, const_cast<Event*>(&event));
    }

    /// Lets the handlers change the event; true if any of them answers true. One that throws ends the raise with false.
    template <ITEvent Event>
    bool FireEventRef(const ListenerKey& sender, Event& event)
    {
        return Fire(typeid(Event), sender, Kind::Ref, &event);
    }

    /// How many handlers are registered over all events and senders, counting those of listeners that are gone until a
    /// raise drops them.
    int ListenerCount() const;

private:
    enum class Kind
    {
        In,
        Ref,
    };

    struct Slot;
    struct Raise;
    struct Tables;

    void Register(const std::type_info& type, const ListenerKey& listener, const ListenerKey& sender, Kind kind,
                  EventCall call);
    void Unregister(const std::type_info& type, const ListenerKey& listener, const ListenerKey& sender);
    bool Fire(const std::type_info& type, const ListenerKey& sender, Kind kind, void* event,
              std::source_location site = std::source_location::current());
    const ListenerKey& SenderOrBus(const ListenerKey& sender) const { return sender.IsNone() ? m_Bus : sender; }
    void DropUnusedTables();

    const ListenerKey m_Bus{this}; // the sender under which the listeners of any sender are kept
    std::unique_ptr<Tables> m_Tables;
    int m_Raising = 0;
};

} // namespace QEL
