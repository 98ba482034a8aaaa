#pragma once

#include "base/object/Callback.h"
#include "core/Fwd.h"
#include "engine/ui/events/PointerData.h"

#include <concepts>
#include <functional>

namespace QEL {

/// What runs on a pointer event: `{this, &Hud::OnBuild}` or `{this, [this] { ... }}`. The function takes the node and
/// the finger, the finger alone, or nothing. Its result, such as a task, is dropped.
class PointerHandler : public Action<const Ref<Node>&, PointerData&>
{
public:
    using Base = Action<const Ref<Node>&, PointerData&>;

    PointerHandler() = default;
    PointerHandler(std::nullptr_t) {}
    PointerHandler(Base callback) : Base(std::move(callback)) {}

    /// Without an owner it always runs, so it must not capture anything that can die before the node.
    template <class Function>
        requires(!std::derived_from<Function, Base> &&
                 (std::invocable<Function&> || std::invocable<Function&, PointerData&> ||
                  std::invocable<Function&, const Ref<Node>&, PointerData&>))
    PointerHandler(Function function) : Base(Adapt(std::move(function)))
    {}

    template <class Function>
        requires(!std::is_member_function_pointer_v<Function>)
    PointerHandler(Ref<const Object> owner, Function function) : Base(std::move(owner), Adapt(std::move(function)))
    {}

    template <class Owner, class Method>
        requires std::is_member_function_pointer_v<Method>
    PointerHandler(Owner* owner, Method method)
        : PointerHandler(base::detail::ObjectOf(owner), std::bind_front(method, owner))
    {}

private:
    template <class Function>
    static auto Adapt(Function function)
    {
        return [function = std::move(function)](const Ref<Node>& node, PointerData& data) mutable {
            if constexpr (std::invocable<Function&, const Ref<Node>&, PointerData&>) {
                static_cast<void>(function(node, data));
            } else if constexpr (std::invocable<Function&, PointerData&>) {
                static_cast<void>(function(data));
            } else {
                static_cast<void>(function());
            }
        };
    }
};

template <class Owner, class Function>
PointerHandler BindPointerHandler(Owner* owner, Function function)
{
    return {owner, std::move(function)};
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
