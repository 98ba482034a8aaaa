#pragma once

#include "base/object/Ref.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace base {

template <class Signature>
class Callback;

/// A stored function that knows its owner and is skipped once the owner is gone.
///
///     Callback<void(int)> a{this, &Hud::OnCount};
///     Callback<void(int)> b{this, [this](int count) { Show(count); }};
///
/// A function without an owner converts too, and always runs: it must not capture anything that can die before it.
/// The function may replace or clear the callback that it is running from. Copies share the function.
template <class Result, class... Args>
class Callback<Result(Args...)>
{
public:
    Callback() noexcept = default;
    Callback(std::nullptr_t) noexcept {}

    template <class Function>
        requires(!std::is_same_v<Function, Callback> && std::is_invocable_r_v<Result, Function&, Args...>)
    Callback(Function function)
    {
        if constexpr (requires { function.operator bool(); }) {
            if (!function) {
                return;
            }
        }
        // The function in a block of its own: made together with its count, an event raised to a hundred listeners
        // took a sixth longer (`event_raise`).
        m_Target = std::shared_ptr<Target>(static_cast<Target*>(new TargetOf<Function>(std::move(function))));
    }

    template <class Function>
        requires std::is_invocable_r_v<Result, Function&, Args...>
    Callback(Ref<const Object> owner, Function function) : Callback(std::move(function))
    {
        m_Owner = std::move(owner);
    }

    template <class Owner, class Method>
        requires std::is_member_function_pointer_v<Method>
    Callback(Owner* owner, Method method)
        : Callback(detail::ObjectOf(owner), [owner, method](Args... args) -> Result {
              return Result((owner->*method)(static_cast<Args&&>(args)...));
          })
    {}

    /// Whether a call would run: there is a function, and its owner is not gone.
    explicit operator bool() const noexcept { return m_Target && !m_Owner.IsExpired(); }
    /// Whether the two are copies of one callback.
    bool operator==(const Callback& other) const noexcept { return m_Target == other.m_Target; }
    const Ref<const Object>& Owner() const noexcept { return m_Owner; }

    /// Runs the function. An empty or orphaned callback does nothing and gives a default result.
    Result operator()(Args... args) const
    {
        if (!*this) {
            if constexpr (std::is_void_v<Result> || std::is_default_constructible_v<Result>) {
                return Result();
            } else {
                detail::ThrowNullReference("a callback");
            }
        }
        const std::shared_ptr<Target> running = m_Target;
        return running->Call(static_cast<Args&&>(args)...);
    }

private:
    struct Target
    {
        virtual ~Target() = default;
        virtual Result Call(Args&&... args) = 0;
    };

    template <class Function>
    struct TargetOf final : Target
    {
        explicit TargetOf(Function&& function) : Stored(static_cast<Function&&>(function)) {}
        Result Call(Args&&... args) override { return Result(Stored(static_cast<Args&&>(args)...)); }
        Function Stored;
    };

    Ref<const Object> m_Owner;
    std::shared_ptr<Target> m_Target;
};

/// A callback without a result.
template <class... Args>
using Action = Callback<void(Args...)>;

} // namespace base
