#pragma once

#include "engine/ui/graphics/UiVertex.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

/// The mesh that a graphic fills and its effects change. Triangles are drawn whichever way they face.
class UiVertexBuffer
{
public:
    /// What a graphic that may choose its vertices' number keeps within: a tiled image enlarges its tiles, a shadow is
    /// left out. A text that needs more has them, since cutting it would hide what it says.
    static constexpr int kMaxVertices = 65000;
    /// What no mesh may pass: its indices stay far within their 32 bits.
    static constexpr int kMostVertices = 1 << 24;

    void Clear();

    /// Throws std::length_error beyond kMostVertices.
    void AddVertex(const UiVertex& vertex);
    void AddVertex(Vector3 position, Color32 color, Vector2 uv);
    /// The vertices may be added later. A triangle whose vertices never come is not drawn.
    void AddTriangle(int a, int b, int c);
    /// Adds four vertices and the triangles (0, 1, 2) and (2, 3, 0).
    void AddQuad(const std::array<UiVertex, 4>& corners);
    /// Adds an upright quad: bottom left, top left, top right, bottom right.
    void AddQuad(Vector2 min, Vector2 max, Color32 color, Vector2 uvMin, Vector2 uvMax);

    int VertexCount() const { return static_cast<int>(m_Vertices.size()); }
    /// Both throw std::out_of_range for a vertex that is not there.
    const UiVertex& Vertex(int index) const;
    void SetVertex(int index, const UiVertex& vertex);

    std::span<const UiVertex> Vertices() const { return m_Vertices; }
    /// Three for each triangle.
    std::span<const std::uint32_t> Indices() const { return m_Indices; }

private:
    std::vector<UiVertex> m_Vertices;
    std::vector<std::uint32_t> m_Indices;
};

} // namespace engine
