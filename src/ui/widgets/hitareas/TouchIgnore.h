#pragma once

#include "core/Fwd.h"
#include "engine/scene/Component.h"
#include "engine/ui/events/IRaycastFilter.h"

namespace QEL::UI {

/// Lets touches pass through its node and the nodes below it.
class TouchIgnore : public Component, public IRaycastFilter
{
public:
    bool AllowsHit(Vector2 /*screenPoint*/, const Camera* /*camera*/) const override { return !isEnable; }

    bool isEnable = true;
};

} // namespace QEL::UI
