#pragma once

#include "base/object/Callback.h"
#include "core/Fwd.h"
#include "engine/ui/events/PointerData.h"

#include <functional>
#include <type_traits>

namespace QEL {

/// Hears a pointer event: the listener's node and the finger.
using PointerHandler = Action<const Ref<Node>&, PointerData&>;

/// Makes a handler of a method of `owner`, or of a function that runs as long as `owner` lives.
/// It may take the node and the finger, the finger alone, or nothing.
template <class Owner, class Function>
PointerHandler BindPointerHandler(Owner* owner, Function function)
{
    if constexpr (std::is_member_function_pointer_v<Function>) {
        return BindPointerHandler(owner, std::bind_front(function, owner));
    } else {
        const auto call = [function](const Ref<Node>& node, PointerData& data) {
            if constexpr (std::is_invocable_v<const Function&, const Ref<Node>&, PointerData&>) {
                static_cast<void>(function(node, data));
            } else if constexpr (std::is_invocable_v<const Function&, PointerData&>) {
                static_cast<void>(function(data));
            } else {
                static_cast<void>(function());
            }
        };
        return PointerHandler(base::detail::ObjectOf(owner), call);
    }
}

enum class TriggerPredictionResult
{
    Success = 0,
    Failed = 1,
    TempFailed = 2,
};

/// Says whether a click would achieve anything. In a dry run it must not tell the player why not.
using TriggerPredictor = Callback<TriggerPredictionResult(bool isDryRun)>;

} // namespace QEL
