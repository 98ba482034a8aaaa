#pragma once

#include "base/math/Vector3.h"
#include "engine/scene/Component.h"
#include "map/Fwd.h"

namespace QEL::Map {

/// Puts its node at a stored world position when told to, from a tool button or an animation event. Main thread.
class PositionSetter : public Component
{
public:
    static void RegisterType();

    void Set();

    Vector3 position;
};

} // namespace QEL::Map
