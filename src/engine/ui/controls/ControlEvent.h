#pragma once

#include "base/object/CallbackList.h"
#include "engine/Fwd.h"
#include "engine/reflect/Data.h"

#include <string>
#include <vector>

namespace engine {

class Component;

/// A handler that a template sets: a method that the target's type registered.
struct TemplateCall
{
    static void RegisterType();

    /// Passes `Argument` where the template gave one, else the event's own value. Faults are logged.
    void Run(const Data& eventValue) const;

    Ref<Component> Target;
    std::string Method;
    Data Argument;
};

/// What a control raises: the handlers of its template first, then those added at run time. `Clear` drops only the
/// latter, and only the former are cloned. It is a plain value, so it can be swapped for an empty one and back.
template <class... Args>
class ControlEvent : public CallbackList<Args...>
{
public:
    void Invoke(Args... args)
    {
        for (const TemplateCall& call : std::vector(TemplateCalls)) {
            if constexpr (std::is_constructible_v<Data, Args...>) {
                call.Run(Data(args...));
            } else {
                call.Run({});
            }
        }
        CallbackList<Args...>::Invoke(args...);
    }

    void operator()(Args... args) { Invoke(args...); }

    std::vector<TemplateCall> TemplateCalls;
};

/// Lets templates set the handlers of a control's event. `builder` is what `Reflect` returned.
template <class Builder, class Control, class Event>
void ReflectEvent(Builder& builder, std::string_view name, Event Control::* event)
{
    builder.Property(
        name, [event](const Control& control) { return (control.*event).TemplateCalls; },
        [event](Control& control, std::vector<TemplateCall> calls) {
            (control.*event).TemplateCalls = std::move(calls);
        });
}

} // namespace engine
