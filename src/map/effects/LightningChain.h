#pragma once

#include "base/math/Vector3.h"
#include "engine/scene/Component.h"
#include "map/Fwd.h"

#include <vector>

namespace engine {
class LineRenderer;
}

namespace QEL::Map {

/// A jagged bolt from a start to a target, drawn anew each frame on its node's line renderer by recursive midpoint
/// displacement. It stands still while the game is paused. Main thread only.
class LightningChain : public Component
{
public:
    static void RegisterType();

    void Awake() override;
    void Update() override;

    /// Appends the start of each leaf segment from `startPos` towards `destPos`; the caller appends the end.
    void CollectLinPos(Vector3 startPos, Vector3 destPos, float displace);

    /// The smallest displacement that is still subdivided.
    float detail = 1;
    /// The random displacement of the first midpoint.
    float displacement = 15;
    /// Followed while they live; else the fixed positions serve.
    Ref<Node> start;
    Ref<Node> target;
    Vector3 startPosition;
    Vector3 targetPosition;
    Vector3 startOffset;
    Vector3 targetOffset;
    float yOffset = 0;
    Ref<LineRenderer> lineRenderer;
    std::vector<Vector3> keyPoints;
};

} // namespace QEL::Map
