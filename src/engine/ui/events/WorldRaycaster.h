#pragma once

#include "engine/ui/events/Raycaster.h"

namespace engine {

/// Lets pointers hit the colliders that the camera on its node sees. A pointer over one counts as over the UI.
class WorldRaycaster final : public Raycaster
{
public:
    static void RegisterType();

    void Cast(Vector2 screenPoint, std::vector<PointerHit>& hits) const override;

    /// One bit for each layer whose colliders take pointer events.
    int LayerMask = -1;
};

} // namespace engine
