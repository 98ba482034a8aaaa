/*
 * Turns a centre and a size into one polyline that passes along each edge of the box, and hands it
 * to a line renderer that Init adds to the node.
 */
#include "map/layers/DrawRegion.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Node.h"

namespace QEL::Map {

void DrawRegion::RegisterType()
{
    Reflect<DrawRegion, Component>("DrawRegion")
        .Field("mColor", &DrawRegion::mColor)
        .Field("mCenter", &DrawRegion::mCenter)
        .Field("mSize", &DrawRegion::mSize);
}

void DrawRegion::Init(Vector3 center, Vector3 size, Color color)
{
    mCenter = center;
    mSize = size;
    mColor = color;
    // A repeated Init reuses the renderer and only overwrites its points, width and colour.
    if (!mLine) {
        mLine = GetNode()->AddComponent<engine::LineRenderer>();
    }
    const Vector3 h = size * 0.5f;
    const auto corner = [&](float x, float y, float z) { return center + Vector3(x * h.x, y * h.y, z * h.z); };
    // Around the bottom, then up and around the top, stepping down at each corner: one line covers every edge.
    const Vector3 a = corner(-1, -1, -1);
    const Vector3 b = corner(1, -1, -1);
    const Vector3 c = corner(1, -1, 1);
    const Vector3 d = corner(-1, -1, 1);
    const Vector3 ta = corner(-1, 1, -1);
    const Vector3 tb = corner(1, 1, -1);
    const Vector3 tc = corner(1, 1, 1);
    const Vector3 td = corner(-1, 1, 1);
    // Sixteen points give fifteen segments for twelve edges: the uprights at b, c and d are walked
    // down and back up.
    mLine->Positions = {a, b, c, d, a, ta, tb, b, tb, tc, c, tc, td, d, td, ta};
    // The corners already include the centre, so the node's own transform must not be applied
    // again.
    mLine->UseWorldSpace = true;
    mLine->StartWidth = mLine->EndWidth = kLineWidth;
    mLine->StartColor = mLine->EndColor = color;
}

} // namespace QEL::Map
