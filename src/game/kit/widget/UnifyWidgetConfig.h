#pragma once

#include "base/math/Vector2.h"
#include "engine/assets/Asset.h"
#include "game/Fwd.h"

namespace Q7::ScriptGame {

/// The tuning of the widgets, reached as `SingletonConfig<UnifyWidgetConfig>::I()`.
class UnifyWidgetConfig final : public Asset
{
public:
    static void RegisterType();

    /// How many seconds, at least and at most, a bubble waits between its idle animations.
    Vector2 BubbleIdleInterval{5, 7};
};

} // namespace Q7::ScriptGame
