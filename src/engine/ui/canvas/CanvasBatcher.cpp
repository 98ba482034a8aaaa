/*
 * Turns a canvas's ordered draw items into one mesh with a submesh for each batch. Build takes the
 * items from back to front. Add puts each one's vertices into canvas space in m_Placed, drops what
 * cannot show, has GroupFor choose a batch by state and overlap, and appends the geometry whole or
 * cut to its clip. The groups share m_Vertices and keep their own indices, which Publish finally
 * moves into the mesh. Batch order is draw order, so a group may only take an item that overlaps
 * nothing in the groups after it.
 */
#include "engine/ui/canvas/CanvasBatcher.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/canvas/ClippedTriangle.h"
#include "engine/ui/graphics/UiVertexBuffer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <optional>

namespace engine {
namespace {

// Stands in for the footprint of an item that is not flat. It is finite because infinite edges
// would make XMax() compute -inf + inf, which is NaN, and then every overlap test would fail.
constexpr Rect kEverywhere{-1e30f, -1e30f, 2e30f, 2e30f};

/// The box around some vertices.
struct Reach
{
    Rect Area;
    bool IsFinite = true;
    /// Whether all lie in the plane of the canvas. What stands out of it may cover anything, seen in perspective.
    bool IsFlat = true;
};

// Needs at least one vertex, since the box starts from the first.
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
        // One test serves for three: a NaN or an infinity in any coordinate survives the sum, and
        // opposite infinities add up to NaN.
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

/// Which corner of the box from `min` to `max` a point is: bit 0 for the right side, bit 1 for the top; none when it is
/// no corner.
std::optional<int> CornerOf(Vector2 min, Vector2 max, Vector2 point)
{
    // Exact comparison works here because min and max were copied from the same points, not
    // computed.
    const bool isLeft = point.x == min.x;
    const bool isBottom = point.y == min.y;
    if ((!isLeft && point.x != max.x) || (!isBottom && point.y != max.y)) {
        return std::nullopt;
    }
    // With a box from (0, 0) to (4, 2), the point (4, 0) gives 1, (0, 2) gives 2 and (4, 2) gives
    // 3.
    return (isLeft ? 0 : 1) | (isBottom ? 0 : 2);
}

/// Whether the mesh is one quad that fills the box around it: its corners are the box's four, and each of its two
/// triangles leaves out the corner opposite the one that the other leaves out.
bool IsFilledBox(std::span<const UiVertex> vertices, std::span<const std::uint32_t> indices)
{
    constexpr int kAllCorners = 0b1111;
    constexpr int kOpposite = 3;
    // The size checks come first because the maximum of an empty range is undefined. The index
    // check keeps the lookups in `corners` within bounds.
    if (vertices.size() != 4 || indices.size() != 6 || std::ranges::max(indices) >= vertices.size()) {
        return false;
    }
    Vector2 min = vertices.front().Position.XY();
    Vector2 max = min;
    for (const UiVertex& vertex : vertices) {
        min = Vector2::Min(min, vertex.Position.XY());
        max = Vector2::Max(max, vertex.Position.XY());
    }
    std::array<int, 4> corners{};
    int seen = 0;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const std::optional<int> corner = CornerOf(min, max, vertices[i].Position.XY());
        if (!corner) {
            return false;
        }
        corners.at(i) = *corner;
        seen |= 1 << *corner;
    }
    std::array<int, 2> leftOut{};
    for (std::size_t triangle = 0; triangle < leftOut.size(); ++triangle) {
        int touched = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            touched |= 1 << corners.at(indices[(triangle * 3) + i]);
        }
        // Fewer than three bits means that the triangle uses a corner twice and has no area.
        if (std::popcount(static_cast<unsigned>(touched)) != 3) {
            return false;
        }
        // The one bit left is the missing corner: touched 0b0111 leaves 0b1000, which is corner 3.
        leftOut.at(triangle) = std::countr_zero(static_cast<unsigned>(kAllCorners & ~touched));
    }
    // Opposite corners differ in both bits, so 0 ^ 3 and 1 ^ 2 both give 3. Leaving out 3 and 1
    // gives 2: those triangles overlap and leave part of the box bare. A box without width or
    // height never shows all four corners, so `seen` rules it out.
    return seen == kAllCorners && (leftOut[0] ^ leftOut[1]) == kOpposite;
}

/// Whether the item paints every pixel of the screen with an opaque colour. Only a plain rectangle of the default UI
/// material, with no texture, mask or clip in the way, is known to.
bool PaintsOver(const DrawItem& item, std::span<const UiVertex> placed, const Reach& reach, const Rect& screen)
{
    const Ptr<Material>& plain = Material::Default(Shader::kUi);
    // The fields not named here keep their defaults, so an item with a stencil test, alpha
    // clipping or colour writes turned off does not compare equal.
    const DrawState plainState{.ItemMaterial = plain.Get(), .MainTexture = Texture2D::White().Get()};
    // The placed colours already include the item's tint, so a faded item fails here.
    const bool isOpaque = std::ranges::all_of(placed, [](const UiVertex& vertex) { return vertex.Color.a == 255; });
    return item.State == plainState && plain->MainColor().a >= 1 && isOpaque && reach.IsFlat &&
           (!item.Clip || Encloses(*item.Clip, screen)) && Encloses(reach.Area, screen) &&
           IsFilledBox(placed, item.Geometry->Indices());
}

/// Visits the triangles whose three vertices exist.
template <typename Visitor>
void ForEachTriangle(std::span<const std::uint32_t> indices, std::size_t vertexCount, Visitor visit)
{
    // One or two indices left over at the end form no triangle and are ignored.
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

// The extent rejects most distant items with one test. It may also span empty space between
// footprints, so a hit is confirmed against each of them.
bool CanvasBatcher::Group::Overlaps(const Rect& footprint) const
{
    return Extent.Overlaps(footprint) &&
           std::ranges::any_of(Footprints, [&](const Rect& other) { return other.Overlaps(footprint); });
}

void CanvasBatcher::Group::Cover(const Rect& footprint)
{
    // The first footprint becomes the extent itself, so the initial value of Extent never widens
    // it.
    const Rect before = Footprints.empty() ? footprint : Extent;
    const Vector2 min = Vector2::Min(before.Min(), footprint.Min());
    Extent = {min, Vector2::Max(before.Max(), footprint.Max()) - min};
    Footprints.push_back(footprint);
}

void CanvasBatcher::Build(std::span<const DrawItem> items, std::optional<Rect> screen)
{
    m_Groups.clear();
    m_Vertices.clear();
    m_CoversScreen = false;
    for (const DrawItem& item : items) {
        Add(item, screen);
    }
    // Runs for an empty list too, which empties the mesh and the batches of the last build.
    Publish();
}

void CanvasBatcher::Add(const DrawItem& item, const std::optional<Rect>& screen)
{
    m_Placed.clear();
    const bool isTinted = item.Tint != Color::White;
    for (const UiVertex& vertex : item.Geometry->Vertices()) {
        const Color32 color = isTinted ? Color32(Color(vertex.Color) * item.Tint) : vertex.Color;
        m_Placed.push_back({item.ToCanvas.MultiplyPoint3x4(vertex.Position), color, vertex.Uv});
    }
    // ReachOf reads the first vertex, so an item without vertices has to leave before it.
    if (m_Placed.empty()) {
        return;
    }

    const Reach reach = ReachOf(m_Placed);
    const Rect shown = item.Clip ? reach.Area.Intersection(*item.Clip) : reach.Area;
    // Asking for "not greater than zero" also turns away a NaN size, which "less than or equal to
    // zero" would let through.
    if (!reach.IsFinite || !(shown.width > 0 && shown.height > 0)) {
        return;
    }
    m_CoversScreen = m_CoversScreen || (screen && PaintsOver(item, m_Placed, reach, *screen));
    // The reference points into m_Groups and holds until another group is added, so it must be
    // used up before the next item.
    Group& group = GroupFor(item.State, reach.IsFlat ? shown : kEverywhere);
    // A clip that cuts nothing off takes the whole path, where triangles go on sharing vertices.
    if (item.Clip && !Encloses(*item.Clip, reach.Area)) {
        AddClipped(group, item.Geometry->Indices(), *item.Clip);
    } else {
        AddWhole(group, item.Geometry->Indices());
    }
}

// Searches from the newest group back to the oldest. With groups A and B, an item of state A joins
// A if it misses everything in B; if it overlaps B, it starts a third group.
CanvasBatcher::Group& CanvasBatcher::GroupFor(const DrawState& state, const Rect& footprint)
{
    // The earliest batch that will do leaves the most room for the items that lie on top of this one.
    Group* earliest = nullptr;
    for (auto group = m_Groups.rbegin(); group != m_Groups.rend(); ++group) {
        // The state is compared before the overlap, because a group of the same state may take an
        // item that overlaps it: its triangles are drawn in the order they were added.
        if (group->State == state) {
            earliest = &*group;
        }
        // Any earlier group would be drawn before this one and put the item beneath something it
        // should cover.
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
    // Item indices count from zero, so they are shifted past the vertices already there: after 4
    // vertices, triangle 0, 1, 2 becomes 4, 5, 6.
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
        // The convex remainder is cut into a fan around its first corner: five corners give (0, 1,
        // 2), (0, 2, 3) and (0, 3, 4). A triangle wholly outside has no corners and adds nothing.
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
        // Taken before the batch is added, so submesh numbers and batch positions stay the same.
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
