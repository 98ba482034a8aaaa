/*
 * Gives a mesh a drop shadow or an outline by rebuilding its vertex buffer as shifted copies under
 * the original. ModifyMesh asks the virtual Offsets for one shift per copy, so Outline replaces
 * only that list and inherits the colouring, the size limit and the drawing order.
 */
#include "engine/ui/text/Shadow.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/graphics/UiVertexBuffer.h"

#include <numbers>

namespace engine {

namespace {

template <class Change>
void Append(UiVertexBuffer& target, const UiVertexBuffer& source, Change change)
{
    // Source indices count from 0, so they are raised by the vertices already in the target: after
    // a copy of 4 vertices, index 2 becomes 6.
    const int first = target.VertexCount();
    for (const UiVertex& vertex : source.Vertices()) {
        target.AddVertex(change(vertex));
    }
    const auto indexAt = [&](std::size_t i) { return first + static_cast<int>(source.Indices()[i]); };
    for (std::size_t i = 0; i < source.Indices().size(); i += 3) {
        target.AddTriangle(indexAt(i), indexAt(i + 1), indexAt(i + 2));
    }
}

} // namespace

void Shadow::RegisterType()
{
    Reflect<Shadow, MeshEffect>("Shadow").Field("Color", &Shadow::m_Color).Field("Distance", &Shadow::m_Distance);
    Reflect<Outline, Shadow>("Outline");
}

void Shadow::SetDistance(Vector2 distance)
{
    if (Assign(m_Distance, distance)) {
        SetGraphicDirty();
    }
}

void Shadow::ModifyMesh(UiVertexBuffer& buffer)
{
    const std::vector<Vector2> offsets = Offsets();
    // The original counts as one more copy: the 8 offsets of an outline need room for 9 times the
    // vertices.
    if (buffer.VertexCount() * (std::ssize(offsets) + 1) > UiVertexBuffer::kMaxVertices) {
        return;
    }
    const UiVertexBuffer original = buffer;
    buffer.Clear();
    for (const Vector2 offset : offsets) {
        Append(buffer, original, [&](UiVertex vertex) {
            vertex.Position += Vector3(offset.x, offset.y, 0);
            // The alphas multiply: a vertex at 0.5 under the default colour's 0.5 gives 0.25.
            vertex.Color = m_Color.WithAlpha(m_Color.a * Color(vertex.Color).a);
            return vertex;
        });
    }
    Append(buffer, original, std::identity());
}

std::vector<Vector2> Outline::Offsets() const
{
    const auto [x, y] = Distance();
    // Keeps the diagonal copies from lying farther out than the straight ones: a distance of (1,
    // -1) gives about (0.707, -0.707), which has length 1.
    const auto [u, v] = Distance() / std::numbers::sqrt2_v<float>;
    return {{x, 0}, {-x, 0}, {0, y}, {0, -y}, {u, v}, {u, -v}, {-u, v}, {-u, -v}};
}

} // namespace engine
