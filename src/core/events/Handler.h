#pragma once

#include <functional>
#include <type_traits>

// What registries need to accept `(this, &X::Method)`, `(this, lambda)` and `("Name", lambda)` alike.
namespace QEL {

namespace detail {

template <class Class, class Result, class Parameter>
std::type_identity<Parameter> ParameterOf(Result (Class::*)(Parameter));
template <class Class, class Result, class Parameter>
std::type_identity<Parameter> ParameterOf(Result (Class::*)(Parameter) const);
template <class Result, class Parameter>
std::type_identity<Parameter> ParameterOf(Result (*)(Parameter));
template <class Function>
auto ParameterOf(const Function&) -> decltype(ParameterOf(&Function::operator()));
std::type_identity<void> ParameterOf(...);

} // namespace detail

/// The one parameter of a method, function or lambda; void when it has none, or a generic one.
template <class Handler>
using HandlerParameter = typename decltype(detail::ParameterOf(std::declval<Handler>()))::type;

/// The handler as a function of `Argument`. A method is called on the listener, which the caller must know to be
/// alive. A handler that has no use for the argument may leave it out.
template <class Argument, class Listener, class Handler>
auto BindHandler([[maybe_unused]] const Listener& listener, Handler handler)
{
    if constexpr (std::is_member_function_pointer_v<Handler>) {
        return [object = &*listener, handler]([[maybe_unused]] Argument argument) {
            if constexpr (std::is_invocable_v<Handler, decltype(&*listener), Argument>) {
                return (object->*handler)(argument);
            } else {
                return (object->*handler)();
            }
        };
    } else if constexpr (std::is_invocable_v<Handler&, Argument>) {
        return handler;
    } else {
        return [handler = std::move(handler)](Argument) mutable { return handler(); };
    }
}

} // namespace QEL
