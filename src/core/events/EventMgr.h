#pragma once

#include "core/events/EventSender.h"
#include "core/events/Handler.h"
#include "core/events/ListenerKey.h"
#include "core/events/ListenerTable.h"
#include "core/module/SingletonModule.h"

#include <cstdint>
#include <cstring>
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

/// Numbers the event types in the order of their first use, so that the bus finds a type's tables by their place.
std::size_t NextEventIndex();

template <class Event>
std::size_t EventIndex()
{
    static const std::size_t index = NextEventIndex();
    return index;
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
/// A raise calls the listeners of its sender, then those of any sender, newest first. One added during it waits for
/// the next; one removed before its turn, or gone, is not called; one that removes itself still lets the rest hear,
/// since a raise that ended there would be lost to every listener after it.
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
            using Stored = Changing<Type, decltype(BindHandler<Type&>(listener, std::move(handler)))>;
            RegisterStored<Type>(listener, sender,
                                 std::make_unique<Stored>(BindHandler<Type&>(listener, std::move(handler))),
                                 &Stored::Ignore);
        } else if constexpr (IsPlainMethod<Type, Listener, Handler>) {
            // The raise calls such a method itself, without a stored handler in between.
            Object* const target = static_cast<MethodClass<Handler>*>(&*listener);
            Register<Type>(listener, sender, target, Erase<Type>(handler));
        } else {
            using Stored = Hearing<Type, decltype(BindHandler<const Type&>(listener, std::move(handler)))>;
            RegisterStored<Type>(listener, sender,
                                 std::make_unique<Stored>(BindHandler<const Type&>(listener, std::move(handler))),
                                 &Stored::Hear);
        }
    }

    template <class Event>
    void UnregisterEvent(const ListenerKey& listener, const ListenerKey& sender = {})
    {
        Unregister(detail::EventIndex<Event>(), listener, sender);
    }

    /// Removes the listener from every event type and sender.
    void UnregisterEvent(const ListenerKey& listener);

    /// Removes the listener from every event type of one sender.
    void UnregisterEvent(const ListenerKey& listener, const ListenerKey& sender);

    /// A handler that throws is logged, and the others still run.
    template <ITEvent Event>
    void FireEvent(const EventSender& sender, const Event& event = {})
    {
        const std::source_location site = std::source_location::current();
        const Raising raising(*this);
        const Audience audience = Find(detail::EventIndex<Event>(), sender);
        if (audience.Sender) {
            Walk(*audience.Sender, event, site);
        }
        if (audience.Any) {
            Walk(*audience.Any, event, site);
        }
    }

    /// Lets the handlers change the event; true if any of them answers true. One that throws ends the raise with false.
    template <ITEvent Event>
    bool FireEventRef(const EventSender& sender, Event& event)
    {
        return FireRef(typeid(Event), detail::EventIndex<Event>(), sender, &event);
    }

    /// How many handlers are registered over all events and senders, counting those of listeners that are gone until a
    /// raise drops them.
    int ListenerCount() const;

private:
    using ErasedMethod = ListenerTable::ErasedMethod;

    template <class Handler>
    using MethodClass = typename decltype(detail::ClassOf(std::declval<Handler>()))::type;

    template <class Event, class Class>
    static ErasedMethod Erase(void (Class::*method)(const Event&))
    {
        return reinterpret_cast<ErasedMethod>(static_cast<void (Object::*)(const Event&)>(method));
    }

    /// A handler of `FireEvent` that is not a plain method of its listener.
    template <class Event, class Function>
    class Hearing final : public ListenerTable::Handler
    {
    public:
        explicit Hearing(Function function) : m_Function(std::move(function)) {}
        void Hear(const Event& event) { static_cast<void>(m_Function(event)); }

    private:
        Function m_Function;
    };

    /// A handler of `FireEventRef`, which `FireEvent` passes by.
    template <class Event, class Function>
    class Changing final : public ListenerTable::Handler
    {
    public:
        explicit Changing(Function function) : m_Function(std::move(function)) {}
        bool Change(void* event) override { return m_Function(*static_cast<Event*>(event)); }
        void Ignore(const Event&) {}

    private:
        Function m_Function;
    };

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

    struct Raise;
    struct Tables;

    /// The listener tables that one raise walks, in order; either may be missing.
    struct Audience
    {
        ListenerTable* Sender = nullptr;
        ListenerTable* Any = nullptr;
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

    template <class Event>
    void Register(const ListenerKey& listener, const ListenerKey& sender, Object* target, ErasedMethod method,
                  std::unique_ptr<ListenerTable::Handler> stored = {})
    {
        Register(typeid(Event), detail::EventIndex<Event>(), listener, sender, target, method, std::move(stored));
    }

    void Register(const std::type_info& type, std::size_t index, const ListenerKey& listener, const ListenerKey& sender,
                  Object* target, ErasedMethod method, std::unique_ptr<ListenerTable::Handler> stored);

    template <class Event, class Stored>
    void RegisterStored(const ListenerKey& listener, const ListenerKey& sender, std::unique_ptr<Stored> stored,
                        void (Stored::*method)(const Event&))
    {
        Object* const target = stored.get();
        Register<Event>(listener, sender, target, Erase<Event>(method), std::move(stored));
    }
    void Unregister(std::size_t index, const ListenerKey& listener, const ListenerKey& sender);
    /// One lookup of the event type finds both tables.
    Audience Find(std::size_t index, const EventSender& sender) const;
    bool FireRef(const std::type_info& type, std::size_t index, const EventSender& sender, void* event,
                 std::source_location site = std::source_location::current());
    void DropUnusedTables();

    /// Calls the handlers of `FireEvent` in one listener table, newest first.
    template <class Event>
    [[gnu::flatten]] static void Walk(ListenerTable& listeners, const Event& event, const std::source_location& site)
    {
        bool hasOrphans = false;
        {
            const ListenerTable::Walk walk(listeners);
            // Counted in bytes, so that one number is both the loop's count and the entry's place. The loop's head
            // starts a cache line, so that its path up to the call is fetched as one whichever way the build lays
            // out the code.
            [[clang::code_align(64)]] for (std::size_t offset = walk.Count() * sizeof(ListenerTable::Entry);
                                           offset != 0;) {
                offset -= sizeof(ListenerTable::Entry);
                // Read before the call, which may move the entries.
                const ListenerTable::Entry& entry = listeners.AtOffset(offset);
                if (entry.Alive->load(std::memory_order_relaxed)) [[likely]] {
                    try {
                        Call(entry.Target, reinterpret_cast<void (Object::*)(const Event&)>(entry.Method), event);
                    } catch (...) {
                        Failed(typeid(Event), std::current_exception(), site);
                    }
                } else {
                    hasOrphans |= ListenerTable::IsOrphan(entry);
                }
            }
        }
        if (hasOrphans) {
            listeners.RemoveOrphans();
        }
    }

    /// Calls the method, telling the compiler that it is rarely virtual: the test that the call through a member
    /// pointer makes then falls through to the plain call, and only a virtual method takes a branch.
    template <class Event>
    [[gnu::always_inline]] static void Call(Object* target, void (Object::*method)(const Event&), const Event& event)
    {
        if (__builtin_expect(IsVirtual(method), 0)) {
            (target->*method)(event);
        } else {
            (target->*method)(event);
        }
    }

    /// Whether a member pointer names a virtual method, where the platform's form of it says so in the lowest bit of
    /// its first word; elsewhere only a hint is lost.
    template <class Method>
    static bool IsVirtual(Method method)
    {
        std::uintptr_t word = 0;
        std::memcpy(&word, &method, sizeof word);
        return (word & 1) != 0;
    }

    [[gnu::noinline, gnu::cold]] static void Failed(const std::type_info& type, const std::exception_ptr& error,
                                                    const std::source_location& site);

    const ListenerKey m_Bus{this}; // raised as the sender, the bus reaches the listeners of any sender twice
    std::unique_ptr<Tables> m_Tables;
    int m_Raising = 0;
};

} // namespace QEL
