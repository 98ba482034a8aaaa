/*
 * Turns flat shapes into vertices of a UI buffer; a line becomes a quad around its two ends.
 */
#include "ui/widgets/charts/FlatShapes.h"

#include "engine/ui/graphics/UiVertexBuffer.h"

namespace QEL::UI {

void AddFlatQuad(UiVertexBuffer& buffer, const std::array<Vector2, 4>& corners, Color32 color,
                 const std::array<Vector2, 4>& uv)
{
    std::array<UiVertex, 4> quad;
    for (std::size_t i = 0; i < quad.size(); ++i) {
        quad[i] = {Vector3(corners[i]), color, uv[i]};
    }
    buffer.AddQuad(quad);
}

void AddFlatTriangle(UiVertexBuffer& buffer, const std::array<Vector2, 3>& corners, Color32 color)
{
    // Read before the corners are added, so that the indices point at this triangle's own
    // vertices.
    const int first = buffer.VertexCount();
    for (const Vector2 corner : corners) {
        buffer.AddVertex(Vector3(corner), color, Vector2::Zero);
    }
    buffer.AddTriangle(first, first + 1, first + 2);
}

void AddFlatLine(UiVertexBuffer& buffer, Vector2 start, Vector2 end, float width, Color32 color,
                 const std::array<Vector2, 4>& uv)
{
    const Vector2 run = end - start;
    // At right angles to the run: (3, 4) gives (1, -0.75), normalized (0.8, -0.6). A horizontal
    // run would divide by zero, so it takes the upward direction.
    const Vector2 normal = run.y != 0 ? Vector2(1, -run.x / run.y).Normalized() : Vector2::Up;
    const Vector2 half = normal * width / 2;
    AddFlatQuad(buffer, {start + half, end + half, end - half, start - half}, color, uv);
}

} // namespace QEL::UI
