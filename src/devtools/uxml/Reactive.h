#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace QEL::Uxml {

/// Something that lets go of what it holds when disposed: a subscription, a panel, a model.
class IDisposable
{
public:
    virtual void Dispose() = 0;

protected:
    ~IDisposable() = default;
};

/// One subscription to a stream; disposing it, or letting it go, ends it. Disposing twice does nothing.
class Subscription
{
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : m_Cancel(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : m_Cancel(std::exchange(other.m_Cancel, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            Dispose();
            m_Cancel = std::exchange(other.m_Cancel, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Dispose(); }

    void Dispose()
    {
        if (auto cancel = std::exchange(m_Cancel, nullptr)) {
            cancel();
        }
    }

private:
    std::function<void()> m_Cancel;
};

/// Subscriptions that end together.
class CompositeDisposable
{
public:
    void Add(Subscription subscription) { m_Subscriptions.push_back(std::move(subscription)); }
    /// Ends every subscription; the composite takes new ones afterwards.
    void Clear()
    {
        std::vector<Subscription> ending = std::move(m_Subscriptions);
        m_Subscriptions.clear();
        for (Subscription& subscription : ending) {
            subscription.Dispose();
        }
    }
    void Dispose() { Clear(); }
    size_t Count() const { return m_Subscriptions.size(); }

private:
    std::vector<Subscription> m_Subscriptions;
};

struct Unit
{};

/// A stream that starts anew for each subscriber: subscribing attaches its own handler, disposing detaches it.
template <class T>
class Observable
{
public:
    using Handler = std::function<void(const T&)>;
    Observable() = default;
    explicit Observable(std::function<Subscription(Handler)> subscribe) : m_Subscribe(std::move(subscribe)) {}

    explicit operator bool() const { return static_cast<bool>(m_Subscribe); }
    Subscription Subscribe(Handler handler) const
    {
        return m_Subscribe ? m_Subscribe(std::move(handler)) : Subscription();
    }

private:
    std::function<Subscription(Handler)> m_Subscribe;
};

/// A stream that its owner feeds, synchronously on the caller's thread, to every subscriber in the order of
/// subscription.
template <class T>
class Subject
{
public:
    Subject() : m_State(std::make_shared<State>()) {}

    Subscription Subscribe(std::function<void(const T&)> handler) const
    {
        const int id = ++m_State->LastId;
        m_State->Observers.emplace_back(id, std::move(handler));
        return Subscription([weak = std::weak_ptr<State>(m_State), id] {
            if (const auto state = weak.lock()) {
                std::erase_if(state->Observers, [id](const auto& entry) { return entry.first == id; });
            }
        });
    }

    void OnNext(const T& value) const
    {
        const auto observers = m_State->Observers;
        for (const auto& [id, handler] : observers) {
            handler(value);
        }
    }

    Observable<T> AsObservable() const
    {
        return Observable<T>(
            [*this](typename Observable<T>::Handler handler) { return Subscribe(std::move(handler)); });
    }

    /// Drops every subscriber.
    void Dispose() const { m_State->Observers.clear(); }

private:
    struct State
    {
        std::vector<std::pair<int, std::function<void(const T&)>>> Observers;
        int LastId = 0;
    };
    std::shared_ptr<State> m_State;
};

} // namespace QEL::Uxml
