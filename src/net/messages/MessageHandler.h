#pragma once

#include "core/events/Handler.h"
#include "net/Fwd.h"
#include "protocol/IMessage.h"

#include <functional>
#include <type_traits>

// What lets a handler take its message as `const cspb::X&`, as `const Ptr<cspb::X>&`, or not at all.
namespace QEL {

using MessageCallback = std::function<void(cspb::IMessage&)>;

namespace detail {

template <class Parameter>
struct MessageIn
{
    using Type = Parameter;
};

template <class Message>
struct MessageIn<Ptr<Message>>
{
    using Type = std::remove_const_t<Message>;
};

/// The message class that the caller named, or else that of the handler's parameter.
template <class Named, class Handler>
using HandledMessage =
    std::conditional_t<std::is_void_v<Named>, typename MessageIn<std::remove_cvref_t<HandlerParameter<Handler>>>::Type,
                       Named>;

/// Empty for an empty handler.
template <class Message, class Listener, class Handler>
MessageCallback BindMessageHandler(const Listener& listener, Handler handler)
{
    static_assert(std::is_base_of_v<cspb::IMessage, Message>, "name the message class as the template argument");
    if constexpr (requires { handler.operator bool(); }) {
        if (!handler) {
            return {};
        }
    }

    using Parameter = std::remove_cvref_t<HandlerParameter<Handler>>;
    if constexpr (std::is_same_v<typename MessageIn<Parameter>::Type, Parameter>) {
        return [bound = BindHandler<Message&>(listener, std::move(handler))](cspb::IMessage& message) mutable {
            static_cast<void>(bound(static_cast<Message&>(message)));
        };
    } else {
        return [bound = BindHandler<const Parameter&>(listener, std::move(handler))](cspb::IMessage& message) mutable {
            static_cast<void>(bound(Parameter(static_cast<Message*>(&message))));
        };
    }
}

} // namespace detail
} // namespace QEL
