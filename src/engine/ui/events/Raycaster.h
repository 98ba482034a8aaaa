#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/events/PointerHit.h"

#include <vector>

namespace engine {

/// A source of pointer hits. The event system asks those that are enabled. Main thread only.
class Raycaster : public Component
{
public:
    static void RegisterType();

    /// The hits of all enabled raycasters at a screen point, front first: in the reverse of the order of drawing.
    static std::vector<PointerHit> CastAll(Vector2 screenPoint);

    /// Appends its hits, in any order.
    virtual void Cast(Vector2 screenPoint, std::vector<PointerHit>& hits) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
