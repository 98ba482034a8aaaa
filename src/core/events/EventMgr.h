#pragma once

#include "core/collections/ModifiableDictionary.h"
#include "core/events/EventCall.h"
#include "core/events/Handler.h"
#include "core/events/ListenerKey.h"
#include "core/module/SingletonModule.h"

#include <exception>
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

template <class Class, class Result, class... Parameters>
std::type_identity<Class> ClassOf(Result (Class::*)(Parameters...));
template <class Class, class Result, class... Parameters>
std::type_identity<Class> ClassOf(Result (Class::*)(Parameters...) const);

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
            Register(typeid(Type), listener, sender, {.HandlerKind = Kind::Ref, .Call = EventCall(std::move(call))});
        } else if constexpr (IsPlainMethod<Type, Listener, Handler>) {
            // The raise calls such a method itself, without a stored function in between.
            Object* const target = static_cast<MethodClass<Handler>*>(&*listener);
            const auto method = reinterpret_cast<ErasedMethod>(static_cast<void (Object::*)(const Type&)>(handler));
            Register(typeid(Type), listener, sender, {.Target = target, .Method = method});
        } else {
            auto call = [bound = BindHandler<const Type&>(listener, std::move(handler))](void* event) mutable {
                static_cast<void>(bound(*static_cast<const Type*>(event)));
                return false;
            };
            Register(typeid(Type), listener, sender, {.Call = EventCall(std::move(call))});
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
        const std::source_location site = std::source_location::current();
        const Raising raising(*this);
        const Audience audience = Find(typeid(Event), sender);
        Walk(audience.Sender, event, site);
        Walk(audience.Any, event, site);
    }

    /// Lets the handlers change the event; true if any of them answers true. One that throws ends the raise with false.
    template <ITEvent Event>
    bool FireEventRef(const ListenerKey& sender, Event& event)
    {
        return FireRef(typeid(Event), sender, &event);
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

    /// A method of an `Object` that takes the event, in a form common to all event types; it goes back to its own
    /// type before it is called.
    using ErasedMethod = void (Object::*)();

    template <class Handler>
    using MethodClass = typename decltype(detail::ClassOf(std::declval<Handler>()))::type;

    /// A non-const method of the listener's own object, which takes the event and answers nothing.
    template <class Event, class Listener, class Handler>
    static constexpr bool IsPlainMethod = [] {
        if constexpr (std::is_member_function_pointer_v<Handler>) {
            return std::is_same_v<Handler, void (MethodClass<Handler>::*)(const Event&)> &&
                   requires(Handler handler, const Listener& listener) {
                       static_cast<void (Object::*)(const Event&)>(handler);
                       static_cast<MethodClass<Handler>*>(&*listener);
                   };
        } else {
            return false;
        }
    }();

    /// One listener's handler: a plain method, called on its target, or a stored function. What a raise reads of a
    /// method comes first.
    struct Slot
    {
        Ref<const Object> Owner; // set by Register
        Object* Target = nullptr;
        ErasedMethod Method = nullptr; // only for `Kind::In`
        Kind HandlerKind = Kind::In;
        EventCall Call;
    };

    using Listeners = ModifiableDictionary<ListenerKey, Slot>;
    struct Raise;
    struct Tables;

    /// The listener tables that one raise walks, in order; either may be missing.
    struct Audience
    {
        Listeners* Sender = nullptr;
        Listeners* Any = nullptr;
    };

    /// Counts the raises under way, during which no listener table is dropped.
    class Raising
    {
    public:
        explicit Raising(EventMgr& bus) : m_Bus(bus) { ++m_Bus.m_Raising; }
        Raising(const Raising&) = delete;
        Raising& operator=(const Raising&) = delete;
        ~Raising() { --m_Bus.m_Raising; }

    private:
        EventMgr& m_Bus;
    };

    void Register(const std::type_info& type, const ListenerKey& listener, const ListenerKey& sender, Slot slot);
    void Unregister(const std::type_info& type, const ListenerKey& listener, const ListenerKey& sender);
    /// One lookup of the event type finds both tables.
    Audience Find(const std::type_info& type, const ListenerKey& sender) const;
    bool FireRef(const std::type_info& type, const ListenerKey& sender, void* event,
                 std::source_location site = std::source_location::current());
    void DropUnusedTables();

    /// Calls the handlers of `FireEvent` in one listener table, newest first.
    template <class Event>
    [[gnu::flatten]] static void Walk(Listeners* listeners, const Event& event, const std::source_location& site)
    {
        if (!listeners) {
            return;
        }
        bool hasOrphans = false;
        listeners->ForEach([&](const Slot& slot) __attribute__((always_inline)) {
            if (slot.Owner.IsExpired()) [[unlikely]] {
                hasOrphans = true;
                return;
            }
            try {
                if (slot.Method) [[likely]] {
                    (slot.Target->*reinterpret_cast<void (Object::*)(const Event&)>(slot.Method))(event);
                } else if (slot.HandlerKind == Kind::In) {
                    static_cast<void>(slot.Call(const_cast<Event*>(&event)));
                }
            } catch (...) {
                Failed(typeid(Event), std::current_exception(), site);
            }
        });
        if (hasOrphans) {
            DropOrphans(*listeners);
        }
    }

    [[gnu::noinline, gnu::cold]] static void Failed(const std::type_info& type, const std::exception_ptr& error,
                                                    const std::source_location& site);
    static void DropOrphans(Listeners& listeners);

    const ListenerKey m_Bus{this}; // raised as the sender, the bus reaches the listeners of any sender twice
    std::unique_ptr<Tables> m_Tables;
    int m_Raising = 0;
};

} // namespace QEL
