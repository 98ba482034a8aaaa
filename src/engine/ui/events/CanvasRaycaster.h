#pragma once

#include "engine/ui/events/Raycaster.h"

namespace engine {

/// Lets pointers hit the graphics of the canvas on its node. A nested canvas needs a raycaster of its own.
class CanvasRaycaster final : public Raycaster
{
public:
    static void RegisterType();

    void Cast(Vector2 screenPoint, std::vector<PointerHit>& hits) const override;
};

} // namespace engine
