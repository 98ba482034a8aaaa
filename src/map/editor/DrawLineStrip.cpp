/*
 * Turns vertex lists into the points held for an editor to draw: separate segments for the strip,
 * one closed ring for the polygon. The flat overloads lift their points onto the ground and then
 * call the 3D ones, so the layout is decided there alone. Each call replaces the points of the one
 * before.
 */
#include "map/editor/DrawLineStrip.h"

#include "engine/reflect/Reflect.h"

namespace QEL::Map {
namespace {

std::vector<Vector3> OnTheGround(const std::vector<Vector2>& vertices)
{
    std::vector<Vector3> points;
    points.reserve(vertices.size());
    for (const Vector2 v : vertices) {
        points.emplace_back(v.x, 0, v.y);
    }
    return points;
}

} // namespace

void DrawLineStrip::RegisterType()
{
    Reflect<DrawLineStrip, Component>("DrawLineStrip")
        .Field("radius", &DrawLineStrip::radius)
        .Field("drawVertex", &DrawLineStrip::drawVertex)
        .Field("color", &DrawLineStrip::color);
}

void DrawLineStrip::SetVertices(const std::vector<Vector2>& vertices)
{
    SetVertices(OnTheGround(vertices));
}

void DrawLineStrip::SetVertices(const std::vector<Vector3>& vertices)
{
    mLines.clear();
    // Starts at 1 because each vertex closes the segment begun by the one before: A, B, C give A,
    // B, B, C. Fewer than two vertices leave no lines.
    for (size_t i = 1; i < vertices.size(); ++i) {
        mLines.push_back(vertices[i - 1]);
        mLines.push_back(vertices[i]);
    }
}

void DrawPolygon::RegisterType()
{
    Reflect<DrawPolygon, Component>("DrawPolygon")
        .Field("drawVertex", &DrawPolygon::drawVertex)
        .Field("drawText", &DrawPolygon::drawText)
        .Field("radius", &DrawPolygon::radius)
        .Field("center", &DrawPolygon::center)
        .Field("color", &DrawPolygon::color);
}

void DrawPolygon::SetVertices(const std::vector<Vector2>& vertices)
{
    SetVertices(OnTheGround(vertices));
}

void DrawPolygon::SetVertices(const std::vector<Vector3>& vertices)
{
    mPolygon = vertices;
    mPolygon.push_back(vertices.empty() ? Vector3::Zero : vertices.front());
}

// Leaves the stored polygon points as they are.
void DrawPolygon::SetCircle(Vector3 circleCenter, float circleRadius)
{
    center = circleCenter;
    radius = circleRadius;
}

} // namespace QEL::Map
