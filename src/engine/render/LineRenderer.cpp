/*
 * Builds the points of a line in world space from the stored positions, for the ribbon base class.
 * The closing point of a loop is added before the transform, so it is carried into world space
 * like the rest.
 */
#include "engine/render/LineRenderer.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"

namespace engine {

void LineRenderer::RegisterType()
{
    Reflect<LineRenderer, RibbonRenderer>("LineRenderer")
        .Field("Positions", &LineRenderer::Positions)
        .Field("UseWorldSpace", &LineRenderer::UseWorldSpace)
        .Field("Loop", &LineRenderer::Loop);
}

std::vector<Vector3> LineRenderer::WorldPoints() const
{
    std::vector<Vector3> points = Positions;
    if (Loop && !Positions.empty()) {
        points.push_back(Positions.front());
    }
    if (!UseWorldSpace) {
        for (Vector3& point : points) {
            point = GetNode()->TransformPoint(point);
        }
    }
    return points;
}

} // namespace engine
