/*
 * Records where the node has been and gives the ribbon those points, newest first. LateUpdate
 * drops expired marks and adds new ones, while WorldPoints only reads them.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/loop/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"

namespace engine {

void TrailRenderer::RegisterType()
{
    Reflect<TrailRenderer, RibbonRenderer>("TrailRenderer")
        .Field("Lifetime", &TrailRenderer::Lifetime)
        .Field("MinVertexDistance", &TrailRenderer::MinVertexDistance)
        .Field("Emitting", &TrailRenderer::Emitting);
}

void TrailRenderer::LateUpdate()
{
    const double now = Time::ScaledTime();
    // Marks are in order of age, so the loop can stop at the first young one. They expire even
    // while not emitting.
    while (!m_Marks.empty() && now - m_Marks.back().Born > Lifetime) {
        m_Marks.pop_back();
    }
    const Vector3 position = GetNode()->Position();
    if (Emitting && (m_Marks.empty() || Vector3::Distance(m_Marks.front().Position, position) > MinVertexDistance)) {
        m_Marks.push_front({position, now});
    }
}

std::vector<Vector3> TrailRenderer::WorldPoints() const
{
    std::vector<Vector3> points;
    // The node's present position closes the gap to the newest mark, which may lag by up to
    // MinVertexDistance.
    if (Emitting) {
        points.push_back(GetNode()->Position());
    }
    for (const Mark& mark : m_Marks) {
        points.push_back(mark.Position);
    }
    return points;
}

} // namespace engine
