/*
 * Collects the vertices of a mesh and the indices that join them into triangles. Quads are built
 * from the single-vertex and triangle calls, so the size limit holds for them too.
 */
#include "engine/ui/graphics/UiVertexBuffer.h"

#include <stdexcept>

namespace engine {

void UiVertexBuffer::Clear()
{
    m_Vertices.clear();
    m_Indices.clear();
}

void UiVertexBuffer::AddVertex(const UiVertex& vertex)
{
    if (VertexCount() >= kMostVertices) {
        throw std::length_error("A graphic's mesh cannot have more than 16777216 vertices");
    }
    m_Vertices.push_back(vertex);
}

void UiVertexBuffer::AddVertex(Vector3 position, Color32 color, Vector2 uv)
{
    AddVertex({position, color, uv});
}

void UiVertexBuffer::AddTriangle(int a, int b, int c)
{
    // Indices are stored unchecked, so the caller must name vertices that exist.
    for (const int index : {a, b, c}) {
        m_Indices.push_back(static_cast<std::uint32_t>(index));
    }
}

void UiVertexBuffer::AddQuad(const std::array<UiVertex, 4>& corners)
{
    // Taken before the corners are added, since indices count from the start of the buffer.
    // Corners go round the edge, and both triangles share the diagonal from the first to the
    // third.
    const int first = VertexCount();
    for (const UiVertex& corner : corners) {
        AddVertex(corner);
    }
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first + 2, first + 3, first);
}

void UiVertexBuffer::AddQuad(Vector2 min, Vector2 max, Color32 color, Vector2 uvMin, Vector2 uvMax)
{
    AddQuad({{
        {{min.x, min.y, 0}, color, {uvMin.x, uvMin.y}},
        {{min.x, max.y, 0}, color, {uvMin.x, uvMax.y}},
        {{max.x, max.y, 0}, color, {uvMax.x, uvMax.y}},
        {{max.x, min.y, 0}, color, {uvMax.x, uvMin.y}},
    }});
}

const UiVertex& UiVertexBuffer::Vertex(int index) const
{
    // A negative index becomes a huge one in the cast, so it throws like any other out of range.
    return m_Vertices.at(static_cast<std::size_t>(index));
}

void UiVertexBuffer::SetVertex(int index, const UiVertex& vertex)
{
    m_Vertices.at(static_cast<std::size_t>(index)) = vertex;
}

} // namespace engine
