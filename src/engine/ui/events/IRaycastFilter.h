#pragma once

#include "base/math/Vector2.h"
#include "engine/Fwd.h"

namespace engine {

class Camera;

/// An enabled component that can veto pointer hits on the graphics of its node and of the nodes below.
class IRaycastFilter
{
public:
    virtual bool AllowsHit(Vector2 screenPoint, const Camera* camera) const = 0;

protected:
    ~IRaycastFilter() = default;
};

} // namespace engine
