/*
 * Draws a march route as three textured strips: the line itself and a short piece at each end. The
 * constructor loads the scene object, and Create finds its renderers, sets the materials and makes
 * the first build. Later changes go through SetMesh again, which measures the route, lets
 * GetMaxVectors fill the end pieces and choose the body, and has BuildMesh turn each point list
 * into a mesh. Those short lists and the build buffers are one static set for all lines, so their
 * contents hold only until the next build.
 */
#include "map/lines/MarchLine.h"

#include "base/text/Format.h"
#include "core/app/GameConfig.h"
#include "core/log/D.h"
#include "core/pool/Pool.h"
#include "core/resource/ResourceMgr.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropertyId.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"

namespace QEL::Map {
namespace {

constexpr float kMinLength = 0.00001f;

/// The build buffers of every march line's meshes. They only grow; a mesh takes the first entries that it needs.
struct MeshInfoCache
{
    std::vector<Vector3> Vertices;
    std::vector<Vector2> UVs;
    std::vector<Color32> Colors;
    std::vector<uint32_t> Triangles;

    // Lists never shrink, so entries beyond the current need may be left from a longer line.
    // BuildMesh therefore copies out only the front part.
    void UpdateCount(size_t vertCount, size_t uvCount, size_t colorCount, size_t triangleCount)
    {
        if (Vertices.size() < vertCount) {
            Vertices.resize(vertCount, Vector3::Zero);
        }
        if (UVs.size() < uvCount) {
            UVs.resize(uvCount, Vector2::Zero);
        }
        if (Colors.size() < colorCount) {
            Colors.resize(colorCount, Color32(255, 255, 255, 255));
        }
        if (Triangles.size() < triangleCount) {
            Triangles.resize(triangleCount, 0);
        }
    }
};

/// The short point lists that every line overwrites before use.
struct SharedVectors
{
    // These three lists must keep two entries, since GetMaxVectors writes them by index without
    // resizing.
    std::vector<Vector3> defaultMaxVectors = {Vector3::One, Vector3::One};
    std::vector<Vector3> startVecotrs = {Vector3::One, Vector3::One};
    std::vector<Vector3> endVecotrs = {Vector3::One, Vector3::One};
    MeshInfoCache cache;
};

SharedVectors& Shared()
{
    static SharedVectors shared;
    return shared;
}

const PropertyId& SpeedU()
{
    static const PropertyId id("_SpeedU");
    return id;
}

const PropertyId& SpeedV()
{
    static const PropertyId id("_SpeedV");
    return id;
}

/// Offset and scale of "_MainTex", as (scale x, scale y, offset x, offset y).
const PropertyId& MainTextureTransform()
{
    static const PropertyId id("_MainTex_ST");
    return id;
}

Vector3 Direction(Vector3 from, Vector3 to)
{
    const Vector3 d = to - from;
    const float length = d.Magnitude();
    // Points that nearly coincide give a zero direction instead of a division by almost nothing;
    // the callers then simply add no offset.
    return length < kMinLength ? Vector3::Zero : d / length;
}

Vector3 Normalised(Vector3 v)
{
    const float length = v.Magnitude();
    return length < kMinLength ? Vector3::Zero : v / length;
}

float GetLength(const std::vector<Vector3>& points)
{
    float length = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        length += Vector3::Distance(points[i - 1], points[i]);
    }
    return length;
}

/// Moves the route's start half a unit along its first segment.
void FixEndPoint(std::vector<Vector3>& points)
{
    if (points.size() >= 2) {
        // A route from (0, 0, 0) towards (10, 0, 0) now starts at (0.5, 0, 0). GetMaxVectors
        // relies on this shift when it places the start piece.
        points[0] = points[0] + Direction(points[0], points[1]) * 0.5f;
    }
}

// A missing node yields a null renderer, which BuildMesh and ReleaseMesh skip, so a template
// without an end node just lacks that piece.
Ref<MeshRenderer> RendererOf(const Ref<Node>& node)
{
    return node ? node->GetComponent<MeshRenderer>() : nullptr;
}

} // namespace

MarchLine::MarchLine(int64_t id, const std::string& assetPath, Ptr<Material> mat, Color color,
                     std::shared_ptr<std::vector<Vector3>> points, float speedU, float speedV, float lineWidth,
                     LineShowRuleType rule)
    : mId(id), mPoints(points ? std::move(points) : std::make_shared<std::vector<Vector3>>()), mLineType(rule)
{
    mGameObject = ResourceMgr::LoadGameObject(assetPath);
    Create(mat, color, speedU, speedV, lineWidth);
    // Only the flag is set, so a SetActive(true) straight after construction does nothing.
    m_Active = true;
}

void MarchLine::Create(const Ptr<Material>& mat, Color color, float speedU, float speedV, float lineW)
{
    mGameObject->Name = Format("MarchLine-{0}", mId);
    mGameObject->SetPosition(Vector3::Zero);
    m_MeshRenderer = RendererOf(mGameObject);
    m_MeshRenderer_Start = RendererOf(mGameObject->Find("LineStartNode"));
    m_MeshRenderer_End = RendererOf(mGameObject->Find("LineEndNode"));

    m_StartNodeMat = ResourceMgr::LoadMaterial(GameConfig::MapResOther + "Troop/MarchLine/Material/MarchLineStart.mat");
    m_EndNodeMat = ResourceMgr::LoadMaterial(GameConfig::MapResOther + "Troop/MarchLine/Material/MarchLineEnd.mat");
    if (m_MeshRenderer) {
        m_MeshRenderer->SetSharedMaterial(mat);
    }
    if (m_MeshRenderer_Start) {
        m_MeshRenderer_Start->SetSharedMaterial(m_StartNodeMat);
    }
    if (m_MeshRenderer_End) {
        m_MeshRenderer_End->SetSharedMaterial(m_EndNodeMat);
    }
    if (mat) {
        // The speeds are written into the material that was passed in, so lines sharing it also
        // share them.
        mat->SetFloat(SpeedU(), speedU);
        mat->SetFloat(SpeedV(), speedV);
    }
    for (const Ptr<Material>& piece : {m_StartNodeMat, m_EndNodeMat}) {
        if (piece) {
            piece->SetVector(MainTextureTransform(), {1, 0.5f, 0, 0});
        }
    }
    // The points are held by shared pointer and moved in place, so any other holder of the list
    // sees the moved start. It has to happen before SetMesh measures the route.
    FixEndPoint(*mPoints);
    m_Color = color;
    m_Width = lineW;
    SetMesh(color, *mPoints, lineW);
}

void MarchLine::SetMarchedPercent(float value)
{
    // Stored under every rule, but only ByDistance has a shape that depends on progress, so the
    // others need no rebuild.
    m_MarchedPercent = value;
    if (mLineType == LineShowRuleType::ByDistance) {
        SetMesh(m_Color, *mPoints, m_Width);
    }
}

void MarchLine::ReFreshLine(float /*value*/)
{
    if (mLineType == LineShowRuleType::ByDistance) {
        SetMesh(m_Color, *mPoints, m_Width);
    }
}

void MarchLine::RebuildMesh(const std::vector<Vector3>& pts)
{
    if (m_MeshRenderer) {
        // These points serve this build alone. mPoints stays as it was, and the next progress
        // change under ByDistance builds from mPoints again.
        SetMesh(m_Color, pts, m_Width);
    }
}

void MarchLine::SetActive(bool active)
{
    if (active == m_Active) {
        return;
    }
    D::I().Assert(bool(mGameObject), "[marchLine] MarchLine miss gameObject (== null), id = {0}", mId);
    if (mGameObject) {
        mGameObject->SetActive(active);
    }
    m_Active = active;
}

void MarchLine::Destroy()
{
    // The meshes are reached through the renderers, so they go back to the pool before the scene
    // object is destroyed.
    ReleaseMesh(m_MeshRenderer);
    ReleaseMesh(m_MeshRenderer_Start);
    ReleaseMesh(m_MeshRenderer_End);
    engine::Destroy(mGameObject);
    mGameObject = nullptr;
}

void MarchLine::SetMesh(Color color, const std::vector<Vector3>& vectors, float width)
{
    // Too few points leave the meshes of the previous build in place.
    if (vectors.size() < 2) {
        return;
    }
    // Must come before GetMaxVectors, which works out the remaining distance from it.
    mLength = GetLength(vectors);
    // GetMaxVectors also fills the start and end lists, so this call has to precede the two below.
    // The end pieces are drawn half a unit wider than the body.
    BuildMesh(m_MeshRenderer, color, GetMaxVectors(vectors) ? Shared().defaultMaxVectors : vectors, 1, width);
    BuildMesh(m_MeshRenderer_Start, color, Shared().startVecotrs, 2.5f, width + 0.5f);
    BuildMesh(m_MeshRenderer_End, color, Shared().endVecotrs, 2.5f, width + 0.5f);
}

bool MarchLine::GetMaxVectors(const std::vector<Vector3>& vectors)
{
    SharedVectors& shared = Shared();
    const Vector3 first = vectors.front();
    const Vector3 last = vectors.back();
    const Vector3 firstDirection = Direction(vectors[0], vectors[1]);
    // The end lies on the last segment, which on a bent route points elsewhere than the first.
    const Vector3 lastDirection = Direction(vectors[vectors.size() - 2], last);
    // Create has already moved the start half a unit forward, so this piece of length 1 is centred
    // on the original start: with that at 0 along x, it runs from -0.5 to 0.5. The end piece is
    // centred on the last point in the same way.
    shared.startVecotrs[0] = first - firstDirection;
    shared.startVecotrs[1] = first;
    shared.endVecotrs[0] = last - lastDirection * 0.5f;
    shared.endVecotrs[1] = last + lastDirection * 0.5f;
    // With a length of 100 and a marched share of 0.25, 75 remain, and that is compared with the
    // limit.
    if (mLineType == LineShowRuleType::ByDistance && (1 - m_MarchedPercent) * mLength >= AllLineShowMaxDistance) {
        // Both start points now coincide, which gives the start piece no area and hides it, while
        // the body shrinks to the last 3 units of the route.
        shared.startVecotrs[0] = first;
        shared.defaultMaxVectors[0] = last - lastDirection * 3.0f;
        shared.defaultMaxVectors[1] = last;
        return true;
    }
    return false;
}

void MarchLine::BuildMesh(const Ref<MeshRenderer>& holder, Color color, const std::vector<Vector3>& points,
                          float textureSizeRatio, float width)
{
    const size_t n = points.size();
    if (!holder || n < 2) {
        return;
    }
    if (!holder->SharedMesh()) {
        holder->SetSharedMesh(Utility::Pool<Mesh>::Get());
    } else {
        // The mesh is kept between builds and emptied first, so nothing remains of a longer former
        // line.
        holder->SharedMesh()->Clear();
    }
    const float total = GetLength(points);
    // One texture repeat is width / textureSizeRatio long. A body of length 10 and width 2 gets 5
    // repeats; an end piece of length 1, width 2.5 and ratio 2.5 gets 1.
    m_MaxV = total / (width / textureSizeRatio);

    MeshInfoCache& cache = Shared().cache;
    // Two vertices per point and six indices per segment: 3 points need 6 vertices and 12 indices.
    cache.UpdateCount(2 * n, 2 * n, 2 * n, 6 * n - 6);
    const Color32 vertexColor(color);
    const float h = width / 2;
    float run = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vector3 p = points[i];
        if (i > 0) {
            run += Vector3::Distance(points[i - 1], p);
        }
        Vector3 t;
        if (i == n - 1) {
            t = Direction(points[i - 1], p);
        } else {
            const Vector3 dOut = Direction(p, points[i + 1]);
            const Vector3 dIn = i == 0 ? Vector3::Zero : Direction(points[i - 1], p);
            // An inner point takes the mean direction of its two segments, so both share one edge
            // there and the strip has no gap at the bend.
            t = i == 0 ? dOut : Normalised(dOut + dIn);
        }
        // The offset is t turned a quarter on the ground, with the point's own height kept. For p
        // = (5, 0, 0), t = (1, 0, 0) and h = 1, the pair is (5, 0, -1) and (5, 0, 1).
        cache.Vertices[2 * i] = {p.x + h * t.z, p.y, p.z - h * t.x};
        cache.Vertices[2 * i + 1] = {p.x - h * t.z, p.y, p.z + h * t.x};
        cache.Colors[2 * i] = vertexColor;
        cache.Colors[2 * i + 1] = vertexColor;
        // A piece of no length has no texture to run along.
        const float v = total > 0 ? run / total * m_MaxV : 0;
        cache.UVs[2 * i] = {0, v};
        cache.UVs[2 * i + 1] = {1, v};
        // The last point starts no segment; writing indices for it would run past the 6n - 6
        // reserved.
        if (i < n - 1) {
            const auto k = static_cast<uint32_t>(2 * i);
            const size_t at = 6 * i;
            cache.Triangles[at] = k;
            cache.Triangles[at + 1] = k + 1;
            cache.Triangles[at + 2] = k + 2;
            cache.Triangles[at + 3] = k + 1;
            cache.Triangles[at + 4] = k + 3;
            cache.Triangles[at + 5] = k + 2;
        }
    }
    Mesh& mesh = *holder->SharedMesh();
    mesh.SetVertices({cache.Vertices.begin(), cache.Vertices.begin() + static_cast<std::ptrdiff_t>(2 * n)});
    mesh.SetUvs(0, {cache.UVs.begin(), cache.UVs.begin() + static_cast<std::ptrdiff_t>(2 * n)});
    mesh.SetColors({cache.Colors.begin(), cache.Colors.begin() + static_cast<std::ptrdiff_t>(2 * n)});
    mesh.SetTriangles({cache.Triangles.begin(), cache.Triangles.begin() + static_cast<std::ptrdiff_t>(6 * n - 6)}, 0);
}

void MarchLine::ReleaseMesh(const Ref<MeshRenderer>& holder)
{
    if (holder && holder->SharedMesh()) {
        holder->SharedMesh()->Clear();
        Utility::Pool<Mesh>::Release(holder->SharedMesh());
        // The pool may hand this mesh to another line, so the renderer must let go of it. The null
        // also makes a repeated release do nothing.
        holder->SetSharedMesh(nullptr);
    }
}

} // namespace QEL::Map
