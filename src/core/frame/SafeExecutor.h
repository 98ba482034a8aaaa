#pragma once

#include "base/log/Log.h"
#include "core/Fwd.h"

#include <functional>

namespace QEL::SafeExecutor {

/// Runs a callback, if there is one, and logs what it throws.
template <class Function, class... Args>
void SafeInvoke(Function&& function, Args&&... args)
{
    if constexpr (requires { function.operator bool(); }) {
        if (!function) {
            return;
        }
    }
    Guarded([&] { std::invoke(function, std::forward<Args>(args)...); });
}

} // namespace QEL::SafeExecutor
