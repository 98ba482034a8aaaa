#include "engine/ui/canvas/CanvasBatcher.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/ui/canvas/ClippedTriangle.h"
#include "engine/ui/graphics/UiVertexBuffer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr Rect kEverywhere{-1e30f, -1e30f, 2e30f, 2e30f};

/// The box around some vertices.
struct Reach
{
    Rect Area;
    bool IsFinite = true;
    /// Whether all lie in the plane of the canvas. What stands out of it may cover anything, seen in perspective.
    bool IsFlat = true;
};

Reach ReachOf(std::span<const UiVertex> vertices)
{
    constexpr float kFlatness = 0.01f;
    Reach reach;
    Vector2 min = vertices.front().Position.XY();
    Vector2 max = min;
    for (const UiVertex& vertex : vertices) {
        const Vector3 position = vertex.Position;
        min = Vector2::Min(min, position.XY());
        max = Vector2::Max(max, position.XY());
        reach.IsFinite = reach.IsFinite && std::isfinite(position.x + position.y + position.z);
        reach.IsFlat = reach.IsFlat && std::abs(position.z) < kFlatness;
    }
    reach.Area = {min, max - min};
    return reach;
}

bool Encloses(const Rect& outer, const Rect& inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.XMax() <= outer.XMax() && inner.YMax() <= outer.YMax();
}

/// Visits the triangles whose three vertices exist.
template <typename Visitor>
void ForEachTriangle(std::span<const std::uint32_t> indices, std::size_t vertexCount, Visitor visit)
{
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (std::max({indices[i], indices[i + 1], indices[i + 2]}) < vertexCount) {
            visit(indices[i], indices[i + 1], indices[i + 2]);
        }
    }
}

template <typename T>
std::vector<T> Stream(const std::vector<UiVertex>& vertices, T UiVertex::* member)
{
    std::vector<T> stream;
    stream.reserve(vertices.size());
    for (const UiVertex& vertex : vertices) {
        stream.push_back(vertex.*member);
    }
    return stream;
}

} // namespace

bool CanvasBatcher::Group::Overlaps(const Rect& footprint) const
{
    return Extent.Overlaps(footprint) &&
           std::ranges::any_of(Footprints, [&](const Rect& other) { return other.Overlaps(footprint); });
}

void CanvasBatcher::Group::Cover(const Rect& footprint)
{
    const Rect before = Footprints.empty() ? footprint : Extent;
    const Vector2 min = Vector2::Min(before.Min(), footprint.Min());
    Extent = {min, Vector2::Max(before.Max(), footprint.Max()) - min};
    Footprints.push_back(footprint);
}

void CanvasBatcher::Build(std::span<const DrawItem> items)
{
    m_Groups.clear();
    m_Vertices.clear();
    for (const DrawItem& item : items) {
        Add(item);
    }
    Publish();
}

void CanvasBatcher::Add(const DrawItem& item)
{
    m_Placed.clear();
    const bool isTinted = item.Tint != Color::White;
    for (const UiVertex& vertex : item.Geometry->Vertices()) {
        const Color32 color = isTinted ? Color32(Color(vertex.Color) * item.Tint) : vertex.Color;
        m_Placed.push_back({item.ToCanvas.MultiplyPoint3x4(vertex.Position), color, vertex.Uv});
    }
    if (m_Placed.empty()) {
        return;
    }

    const Reach reach = ReachOf(m_Placed);
    const Rect shown = item.Clip ? reach.Area.Intersection(*item.Clip) : reach.Area;
    if (!reach.IsFinite || !(shown.width > 0 && shown.height > 0)) {
        return;
    }
    Group& group = GroupFor(item.State, reach.IsFlat ? shown : kEverywhere);
    if (item.Clip && !Encloses(*item.Clip, reach.Area)) {
        AddClipped(group, item.Geometry->Indices(), *item.Clip);
    } else {
        AddWhole(group, item.Geometry->Indices());
    }
}

CanvasBatcher::Group& CanvasBatcher::GroupFor(const DrawState& state, const Rect& footprint)
{
    // The earliest batch that will do leaves the most room for the items that lie on top of this one.
    Group* earliest = nullptr;
    for (auto group = m_Groups.rbegin(); group != m_Groups.rend(); ++group) {
        if (group->State == state) {
            earliest = &*group;
        }
        if (group->Overlaps(footprint)) {
            break;
        }
    }
    if (!earliest) {
        earliest = &m_Groups.emplace_back();
        earliest->State = state;
    }
    earliest->Cover(footprint);
    return *earliest;
}

void CanvasBatcher::AddWhole(Group& group, std::span<const std::uint32_t> indices)
{
    const auto first = static_cast<std::uint32_t>(m_Vertices.size());
    m_Vertices.insert(m_Vertices.end(), m_Placed.begin(), m_Placed.end());
    ForEachTriangle(indices, m_Placed.size(), [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        group.Indices.insert(group.Indices.end(), {first + a, first + b, first + c});
    });
}

void CanvasBatcher::AddClipped(Group& group, std::span<const std::uint32_t> indices, const Rect& clip)
{
    ForEachTriangle(indices, m_Placed.size(), [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const ClippedTriangle clipped(m_Placed[a], m_Placed[b], m_Placed[c], clip);
        const std::span<const UiVertex> corners = clipped.Corners();
        const auto first = static_cast<std::uint32_t>(m_Vertices.size());
        m_Vertices.insert(m_Vertices.end(), corners.begin(), corners.end());
        for (std::uint32_t i = 2; i < corners.size(); ++i) {
            group.Indices.insert(group.Indices.end(), {first, first + i - 1, first + i});
        }
    });
}

void CanvasBatcher::Publish()
{
    if (!m_Mesh) {
        m_Mesh = New<Mesh>();
    }
    m_Mesh->Clear();
    m_Mesh->SetVertices(Stream(m_Vertices, &UiVertex::Position));
    m_Mesh->SetColors(Stream(m_Vertices, &UiVertex::Color));
    m_Mesh->SetUvs(0, Stream(m_Vertices, &UiVertex::Uv));

    m_Batches.clear();
    for (Group& group : m_Groups) {
        const int subMesh = static_cast<int>(m_Batches.size());
        m_Mesh->SetTriangles(std::move(group.Indices), subMesh);
        CanvasBatch& batch = m_Batches.emplace_back();
        batch.Geometry = m_Mesh;
        batch.SubMesh = subMesh;
        batch.BatchMaterial = group.State.ItemMaterial;
        batch.MainTexture = group.State.MainTexture;
        batch.Stencil = group.State.Stencil;
        batch.ColorWrite = group.State.ColorWrite;
        batch.AlphaClip = group.State.AlphaClip;
    }
}

} // namespace engine
