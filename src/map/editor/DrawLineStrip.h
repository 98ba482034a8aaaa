#pragma once

#include "base/math/Color.h"
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "engine/scene/Component.h"
#include "map/Fwd.h"

#include <vector>

namespace QEL::Map {

/// A strip of lines that an editor draws over the map, kept as pairs of points. Main thread.
class DrawLineStrip final : public Component
{
public:
    static void RegisterType();

    /// Ground points: x and y become world x and z at height 0.
    void SetVertices(const std::vector<Vector2>& vertices);
    void SetVertices(const std::vector<Vector3>& vertices);
    /// Each segment as its two ends: the first and second vertex, the second and third, and so on.
    const std::vector<Vector3>& lines() const { return mLines; }

    float radius = 1;
    bool drawVertex = true;
    Color color = Color::White;

private:
    std::vector<Vector3> mLines;
};

/// A closed polygon, or a circle, that an editor draws over the map. Main thread.
class DrawPolygon final : public Component
{
public:
    static void RegisterType();

    /// Ground points as for the strip.
    void SetVertices(const std::vector<Vector2>& vertices);
    /// The vertices followed by the first again; with none, the origin alone.
    void SetVertices(const std::vector<Vector3>& vertices);
    void SetCircle(Vector3 circleCenter, float circleRadius);
    const std::vector<Vector3>& polygon() const { return mPolygon; }

    bool drawVertex = true;
    bool drawText = false;
    float radius = 0;
    Vector3 center;
    Color color = Color::White;

private:
    std::vector<Vector3> mPolygon;
};

} // namespace QEL::Map
