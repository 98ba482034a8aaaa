/*
 * Cuts the water's mesh into small pieces once and gives each camera a reduced mesh of the pieces
 * it can see. MeshFor drives it: Split runs when the shared mesh or its version changes, ShownTo
 * tests the pieces against the camera's frustum, and Make copies the visible triangles when the
 * answer differs from the last one. Pieces belong to the source and are shared by the cameras,
 * while each View holds one camera's flags and mesh. The flags are indexed by piece, so a new
 * split discards the views.
 */
#include "water/mesh/WaterMeshRenderer.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

namespace HVN {

namespace {

/// Small enough that a piece at the edge of the view brings few triangles that it does not see, large enough that a
/// frame tests few pieces.
constexpr std::size_t kTrianglesPerPiece = 64;

/// The water's shader drops a vertex whose colour has less red than this.
constexpr std::uint8_t kLeastSurfaceRed = 128;

using Triangle = std::array<std::uint32_t, 3>;

/// Halves the triangles across the longer side of their centres, until each part is small enough.
void SplitInto(std::span<std::uint32_t> triangles, const std::vector<base::Vector3>& centres,
               std::vector<std::span<std::uint32_t>>& parts)
{
    // Parts are windows into the caller's array, which must outlive them and keep its size. 200
    // triangles end as four parts of 50; 65 become 32 and 33.
    if (triangles.size() <= kTrianglesPerPiece) {
        parts.push_back(triangles);
        return;
    }
    base::Vector3 low = centres[triangles.front()];
    base::Vector3 high = low;
    for (const std::uint32_t triangle : triangles) {
        low = base::Vector3::Min(low, centres[triangle]);
        high = base::Vector3::Max(high, centres[triangle]);
    }
    // Height is left out of the choice, so pieces are divided only along x or z.
    const bool alongX = high.x - low.x >= high.z - low.z;
    const auto middle = triangles.begin() + static_cast<std::ptrdiff_t>(triangles.size() / 2);
    // A partition around the median is enough, as order within a half does not matter. It moves
    // triangle numbers inside the span; the index buffer stays untouched.
    std::ranges::nth_element(triangles, middle, [&](std::uint32_t a, std::uint32_t b) {
        return alongX ? centres[a].x < centres[b].x : centres[a].z < centres[b].z;
    });
    const std::size_t half = triangles.size() / 2;
    SplitInto(triangles.first(half), centres, parts);
    SplitInto(triangles.subspan(half), centres, parts);
}

} // namespace

void WaterMeshRenderer::RegisterType()
{
    engine::Reflect<WaterMeshRenderer, engine::MeshRenderer>("WaterMeshRenderer");
}

// The returned mesh remains owned by this renderer or by the shared pointer, so callers must not
// keep it past a later call. Null means that there is no mesh or that no piece is in view.
const engine::Mesh* WaterMeshRenderer::MeshFor(const engine::Camera& camera)
{
    m_TrianglesDrawn = 0;
    const base::Ptr<engine::Mesh>& source = SharedMesh();
    // A mesh of several parts draws them with materials of their own: it is drawn as it is.
    if (!source || source->SubMeshCount() != 1) {
        // Forgetting the source makes a later return to a single-part mesh split it afresh.
        m_Source = nullptr;
        m_Views.clear();
        if (source) {
            m_TrianglesDrawn = static_cast<int>(source->Triangles().size() / 3);
        }
        return source.Get();
    }
    if (source != m_Source || source->Version() != m_SourceVersion) {
        m_Source = source;
        Split(*source);
    }
    // The camera's address serves only as a key and is not dereferenced. A new camera at an old
    // address still gets the right mesh, since the mesh depends only on the source and the flags
    // compared below.
    auto view = std::ranges::find(m_Views, &camera, &View::Camera);
    if (view == m_Views.end()) {
        // Cameras come and go with scenes; a few views are kept, the oldest goes first.
        constexpr std::size_t kMostViews = 8;
        // The oldest is the view added first, not the one least recently used.
        if (m_Views.size() >= kMostViews) {
            m_Views.erase(m_Views.begin());
        }
        m_Views.push_back({.Camera = &camera});
        view = std::prev(m_Views.end());
    }
    std::vector<bool> shown = ShownTo(camera);
    // The second test matters for a mesh without triangles: both flag lists are then empty and
    // equal, though no mesh has been made yet.
    if (shown != view->Shown || !view->Mesh) {
        view->Shown = std::move(shown);
        Make(*view);
    }
    m_TrianglesDrawn = view->Triangles;
    return view->Triangles > 0 ? view->Mesh.Get() : nullptr;
}

void WaterMeshRenderer::Split(const engine::Mesh& mesh)
{
    m_SourceVersion = mesh.Version();
    m_Pieces.clear();
    // Old flags refer to the old piece numbers and would select the wrong triangles.
    m_Views.clear();
    const std::vector<std::uint32_t>& indices = mesh.Triangles();
    const std::vector<base::Vector3>& vertices = mesh.Vertices();
    const std::vector<base::Color32>& colors = mesh.Colors();
    const std::size_t count = indices.size() / 3;
    m_PieceOf.assign(count, 0);

    std::vector<base::Vector3> centres(count);
    std::vector<std::uint32_t> surface;
    std::vector<std::uint32_t> box;
    for (std::size_t triangle = 0; triangle < count; ++triangle) {
        const Triangle corners{indices[triangle * 3], indices[triangle * 3 + 1], indices[triangle * 3 + 2]};
        centres[triangle] = (vertices[corners[0]] + vertices[corners[1]] + vertices[corners[2]]) / 3;
        // Without colours the mesh is white: all of it is surface.
        const bool isBox = !colors.empty() && std::ranges::all_of(corners, [&](std::uint32_t corner) {
            return colors[corner].r < kLeastSurfaceRed;
        });
        (isBox ? box : surface).push_back(static_cast<std::uint32_t>(triangle));
    }
    // Surface and box are divided separately, so a piece is wholly one or the other and ShownTo
    // can drop the box by whole pieces.
    for (const bool isBox : {false, true}) {
        std::vector<std::span<std::uint32_t>> parts;
        std::vector<std::uint32_t>& triangles = isBox ? box : surface;
        // SplitInto would turn an empty list into one empty part, and part.front() below needs at
        // least one triangle.
        if (!triangles.empty()) {
            SplitInto(triangles, centres, parts);
        }
        for (const std::span<std::uint32_t> part : parts) {
            const auto piece = static_cast<std::uint32_t>(m_Pieces.size());
            // Starts at a corner of the piece itself; starting from the origin would stretch
            // distant pieces' bounds back to it.
            base::Bounds bounds(vertices[indices[part.front() * 3]], base::Vector3::Zero);
            for (const std::uint32_t triangle : part) {
                m_PieceOf[triangle] = piece;
                for (int corner = 0; corner < 3; ++corner) {
                    bounds.Encapsulate(vertices[indices[triangle * 3 + corner]]);
                }
            }
            m_Pieces.push_back({bounds, isBox});
        }
    }
}

std::vector<bool> WaterMeshRenderer::ShownTo(const engine::Camera& camera) const
{
    const engine::Frustum frustum = camera.ViewFrustum();
    const base::Matrix4x4 toWorld = MeshToWorld();
    // Vertices that may go anywhere leave every piece in view.
    const bool anywhere = !std::isfinite(Reach);
    std::vector<bool> shown(m_Pieces.size());
    for (std::size_t piece = 0; piece < m_Pieces.size(); ++piece) {
        // Tested before the view, so a hidden box stays hidden even with an infinite Reach.
        if (m_Pieces[piece].IsBox && !DrawsBox) {
            continue;
        }
        base::Bounds bounds = m_Pieces[piece].Bounds.Transformed(toWorld);
        // Widened after the transform because Reach is in world units; a negative Reach counts as
        // zero.
        bounds.Expand(2 * std::max(Reach, 0.0f));
        shown[piece] = anywhere || frustum.Intersects(bounds);
    }
    return shown;
}

void WaterMeshRenderer::Make(View& view) const
{
    const engine::Mesh& source = *m_Source;
    const std::vector<std::uint32_t>& indices = source.Triangles();
    constexpr std::uint32_t kUnused = std::numeric_limits<std::uint32_t>::max();
    // Maps source vertices to new ones in order of first use, so that a shared vertex is copied
    // once. Triangles (5, 9, 2) and (2, 9, 4) become (0, 1, 2) and (2, 1, 3), with 5, 9, 2, 4 in
    // oldIndexOf.
    std::vector<std::uint32_t> newIndexOf(source.Vertices().size(), kUnused);
    std::vector<std::uint32_t> oldIndexOf;
    std::vector<std::uint32_t> triangles;
    // The triangles in the order of the source, so that where two of them overlap the same one ends up in front.
    for (std::size_t triangle = 0; triangle < m_PieceOf.size(); ++triangle) {
        if (!view.Shown[m_PieceOf[triangle]]) {
            continue;
        }
        for (int corner = 0; corner < 3; ++corner) {
            const std::uint32_t old = indices[triangle * 3 + corner];
            if (newIndexOf[old] == kUnused) {
                newIndexOf[old] = static_cast<std::uint32_t>(oldIndexOf.size());
                oldIndexOf.push_back(old);
            }
            triangles.push_back(newIndexOf[old]);
        }
    }
    const auto pick = [&oldIndexOf](const auto& values) {
        std::remove_cvref_t<decltype(values)> picked;
        // An attribute that the source lacks stays empty; indexing it would read out of range.
        if (!values.empty()) {
            picked.reserve(oldIndexOf.size());
            for (const std::uint32_t old : oldIndexOf) {
                picked.push_back(values[old]);
            }
        }
        return picked;
    };
    if (!view.Mesh) {
        view.Mesh = base::New<engine::Mesh>();
        view.Mesh->Name = source.Name;
    }
    engine::Mesh& mesh = *view.Mesh;
    mesh.SetSubMeshCount(1);
    // The mesh is reused, and its old triangles could point past the end of a shorter vertex list.
    // They go first, and the new ones come after all the vertex data.
    mesh.SetTriangles({});
    mesh.SetVertices(pick(source.Vertices()));
    mesh.SetNormals(pick(source.Normals()));
    mesh.SetColors(pick(source.Colors()));
    for (int set = 0; set < engine::Mesh::kUvSets; ++set) {
        mesh.SetUvs(set, pick(source.Uvs(set)));
    }
    mesh.SetTriangles(std::move(triangles));
    view.Triangles = static_cast<int>(mesh.Triangles().size() / 3);
}

} // namespace HVN
