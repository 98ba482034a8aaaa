#pragma once

#include "base/math/Color.h"
#include "base/math/RectInt.h"
#include "base/math/Vector3.h"
#include "map/Fwd.h"

#include <vector>

namespace engine {
class Material;
} // namespace engine

namespace QEL::Map {

/// Frames rectangles of land over which unions fight: four straight bands along the sides and four quarter-circle
/// fans at the outer corners, one mesh per frame, coloured through the frame material and textured along its length.
/// Main thread only.
class TerritoryUnionBattleLine
{
public:
    static constexpr float c_UnionBattleLandAngle = 26;

    /// Makes the node "UnionBattleLine" under `parent`, which every frame goes under, and loads the frame material.
    void SetRoot(const Ref<Node>& parent);
    /// Draws one frame of width `lineHeight` round the rectangle (its y is the world's z), standing at `pos`;
    /// nothing before `SetRoot`.
    void DrawLine(Vector3 pos, const RectInt& rect, Color colorSet, float lineHeight = 4, float density = 3);
    void ClearAllLine();

    const std::vector<Ref<Node>>& territories() const { return m_Territories; }

    int point_count = 6;

private:
    std::vector<Ref<Node>> m_Territories;
    Ref<Node> m_Parent;
    Ptr<Material> m_Material;
};

} // namespace QEL::Map
