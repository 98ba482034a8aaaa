#pragma once

#include "base/object/Callback.h"
#include "engine/ui/events/PointerData.h"
#include "ui/Fwd.h"

#include <concepts>
#include <functional>

namespace QEL::UI {

/// What runs on a pointer event: `{this, &Hud::OnBuild}` or `{this, [this] { ... }}`. The function takes the node and
/// the pointer's data, or nothing. Its result, such as a task, is dropped.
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
                 (std::invocable<Function&> || std::invocable<Function&, const Ref<Node>&, PointerData&>))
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
            } else {
                static_cast<void>(function());
            }
        };
    }
};

enum class TriggerPredictionResult
{
    Success,
    Failed,
    TempFailed,
};

/// Is asked before an event is raised, and may hold it back. The argument says whether this is a dry run.
using TriggerPrediction = Callback<TriggerPredictionResult(bool)>;

} // namespace QEL::UI
