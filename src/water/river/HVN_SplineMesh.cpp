/*
 * Turns river splines kept as JSON text into one mesh: a water surface cut to the river banks,
 * plus walls and a floor beneath it. Loading reads the file on the thread pool and takes over the
 * result on return, unless a newer load or a disable has overtaken it. Building samples each
 * spline into cross-sections, adds the surface quads, welds them and then adds the walls. The
 * vertex arrays and the running vertex index are shared by these steps, so their order matters.
 */
#include "water/river/HVN_SplineMesh.h"

#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/json/Json.h"
#include "base/log/Log.h"
#include "base/math/Ray.h"
#include "base/text/Format.h"
#include "base/text/FormatError.h"
#include "engine/assets/LoadHold.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Node.h"
#include "engine/tasks/ThreadPool.h"
#include "water/settings/HVN_Settings.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace HVN {

namespace {

// How far the walls reach below the surface, in the node's local units.
constexpr float kSkirtDepth = 10;
/// The most cells that a river's surface may take, some twenty times those of a river of a hundred points, 10 m wide,
/// at the default sampling. Each sample cuts its cross-section into steps of a metre or more, so a file with a dense
/// sampling or a wide river would otherwise build a mesh beyond any memory.
constexpr double kMostSurfaceCells = 1 << 20;

/// Throws base::FormatError for splines whose surface could take more than `kMostSurfaceCells`, or whose widths are no
/// finite numbers.
void CheckSize(const SplineArray& array)
{
    double cells = 0;
    for (const Spline& spline : array.Splines) {
        float widest = 0;
        for (const SplinePoint& point : spline.SplinePoints) {
            // Tested before the maximum is taken, because a NaN would slip through the comparisons
            // in std::max and leave the estimate looking small.
            if (!std::isfinite(point.Width)) {
                throw base::FormatError("a river's width is no finite number");
            }
            widest = std::max(widest, std::abs(point.Width));
        }
        // Mirrors SampleSpline, where fewer than three points yield no samples and so cost
        // nothing. A hundred points with 20 samples each and a width of 10 give 98 * 20 = 1960
        // samples, times 2 * 13, or 50960 cells.
        if (spline.SplinePoints.size() >= 3) {
            const double samples =
                static_cast<double>(spline.SplinePoints.size() - 2) * std::max(spline.VertexCountBetweenPoints, 2);
            // On each side: the steps across the width, two more, and the one that may reach past it.
            cells += samples * 2 * (std::ceil(widest) + 3);
        }
    }
    if (cells > kMostSurfaceCells) {
        throw base::FormatError(base::Format("the river's surface would take {0} cells, more than {1}",
                                             static_cast<int64_t>(cells), static_cast<int64_t>(kMostSurfaceCells)));
    }
}

// A vector too short to have a direction becomes zero rather than being divided by almost nothing,
// so coinciding spline points do not put NaN into the mesh.
Vector3 Normalised(Vector3 v)
{
    const float length = v.Magnitude();
    return length > 0.00001f ? v / length : Vector3::Zero;
}

/// One quadratic segment of a spline, through the midpoints of its control points.
struct Segment
{
    Vector3 P0, P1, P2;
    float W0 = 0, W1 = 0, W2 = 0;

    // The curve starts at P0, ends at P2 and is only drawn towards P1. Width uses the same
    // weights: widths 4, 8 and 4 give 1 + 4 + 1 = 6 halfway, not 8.
    Vector3 Point(float t) const { return P0 * ((1 - t) * (1 - t)) + P1 * (2 * t * (1 - t)) + P2 * (t * t); }
    float Width(float t) const { return W0 * (1 - t) * (1 - t) + W1 * 2 * t * (1 - t) + W2 * t * t; }
    Vector3 Tangent(float t) const { return Normalised(P0 * -((1 - t) * (1 - t)) + P1 * (1 - 2 * t) + P2 * (t * t)); }

    /// Horizontal, to one side of the river.
    Vector3 Side(float t) const
    {
        // Dropping the height keeps each cross-section level even where the river slopes. A
        // vertical tangent has no side, and the result is then zero.
        const Vector3 tangent = Tangent(t);
        const Vector3 normal = Vector3::Cross(tangent, Normalised(Vector3::Cross(Vector3::Up, tangent)));
        const Vector3 side = Vector3::Cross(normal, tangent);
        return Normalised({side.x, 0, side.z});
    }
};

/// What the thread pool's read of a spline file gives the main thread: the splines, none for a missing folder or
/// file, or why the file could not be read.
struct SplineRead
{
    std::optional<SplineArray> Array;
    std::string Error;
};

/// Reads and parses the file on any thread; it touches no engine object.
SplineRead ReadSplineFile(const std::string& pathWithoutExtension)
{
    SplineRead read;
    // A failure is carried back as text, so the main thread can log it after checking that the
    // load still counts.
    try {
        if (Directory::Exists(Path::GetDirectoryName(pathWithoutExtension))) {
            if (const std::optional<std::string> text = File::TryReadText(pathWithoutExtension + ".txt")) {
                read.Array = SplineArray::FromJson(*text);
            }
        }
    } catch (const std::exception& error) {
        read.Error = error.what();
    }
    return read;
}

Json JsonOf(const Vector3& v)
{
    return Json::Object({{"x", Json(static_cast<double>(v.x))},
                         {"y", Json(static_cast<double>(v.y))},
                         {"z", Json(static_cast<double>(v.z))}});
}

} // namespace

// The key names must match those in FromJson, where an unknown key is skipped without notice and
// the field keeps its default.
std::string SplineArray::ToJson() const
{
    Json splines = Json::Array();
    for (const Spline& spline : Splines) {
        Json points = Json::Array();
        for (const SplinePoint& point : spline.SplinePoints) {
            points.Add(Json::Object({{"ID", Json(point.ID)},
                                     {"WorldPosition", JsonOf(point.WorldPosition)},
                                     {"Width", Json(static_cast<double>(point.Width))}}));
        }
        splines.Add(Json::Object({{"ID", Json(spline.ID)},
                                  {"SplinePoints", points},
                                  {"VertexCountBetweenPoints", Json(spline.VertexCountBetweenPoints)}}));
    }
    return Json::Object({{"Splines", splines}}).DumpIndented();
}

SplineArray SplineArray::FromJson(std::string_view text)
{
    // As the engine's serialisation reads it: a key that is left out keeps the field's default.
    const auto number = [](const Json& object, std::string_view key, auto fallback) {
        // The fallback's type selects the conversion, so a whole-number field must pass an int and
        // a coordinate must pass 0.0f rather than 0.
        const Json* value = object.Find(key);
        if constexpr (std::is_same_v<decltype(fallback), int>) {
            return value ? value->AsInt() : fallback;
        } else {
            return value ? value->AsFloat() : fallback;
        }
    };
    const auto list = [](const Json& object, std::string_view key) -> const base::JsonArray& {
        // Static because the lambda returns a reference, which must outlive the call when the key
        // is missing.
        static const base::JsonArray kNone;
        const Json* value = object.Find(key);
        return value ? value->AsArray() : kNone;
    };
    const Json json = Json::Parse(text);
    SplineArray array;
    for (const Json& item : list(json, "Splines")) {
        Spline spline;
        spline.ID = number(item, "ID", spline.ID);
        spline.VertexCountBetweenPoints = number(item, "VertexCountBetweenPoints", spline.VertexCountBetweenPoints);
        for (const Json& point : list(item, "SplinePoints")) {
            SplinePoint read;
            read.ID = number(point, "ID", read.ID);
            // A missing position keeps the point's default, while a position that lacks an axis
            // gets 0 for that axis.
            if (const Json* position = point.Find("WorldPosition")) {
                read.WorldPosition = {number(*position, "x", 0.0f), number(*position, "y", 0.0f),
                                      number(*position, "z", 0.0f)};
            }
            read.Width = number(point, "Width", read.Width);
            spline.SplinePoints.push_back(read);
        }
        array.Splines.push_back(std::move(spline));
    }
    // Run on the complete array, since the limit applies to all splines together, and before any
    // sampling or mesh memory is spent.
    CheckSize(array);
    return array;
}

void HVN_SplineMesh::RegisterType()
{
    engine::Reflect<HVN_SplineMesh, engine::Component>("HVN_SplineMesh");
}

// The path has no extension; the code that reads and writes the file adds ".txt". An empty result
// means there is no folder for this id, and callers must test for it.
std::string HVN_SplineMesh::SplineFilePath(std::string_view guid)
{
    const std::string folder = HV_Extensions::GetInstanceFolder(HVN_Settings::DataPaths::SplineFolder, guid);
    return folder.empty() ? "" : Path::Combine(folder, HVN_Settings::DataPaths::SplineData);
}

engine::Task<base::Ptr<engine::Mesh>> HVN_SplineMesh::CreateMeshFromSpline(std::string guid)
{
    // Splines already in memory are used without reading the file, so changes made to them are
    // what gets built.
    if (!CurrentSplineArray) {
        co_await LoadOrCreateSpline(std::move(guid));
    }
    // The water's release destroys the builder with its temporary object, also while the file was read.
    if (IsDestroyed() || !GetNode()) {
        co_return nullptr;
    }
    UpdateMesh(false);
    co_return CurrentMesh;
}

// The first call starts the load and later ones get the same task, so the file is read once. The
// id passed by those later calls is ignored. OnDisable resets the status, after which the next
// call starts afresh under a new number.
engine::Task<> HVN_SplineMesh::LoadOrCreateSpline(std::string guid)
{
    if (_splineDataLoadStatus == AsyncInitializingStatusEnum::NonInitialized) {
        m_Loading = LoadSplines(std::move(guid), ++m_Load);
    }
    return m_Loading;
}

engine::Task<> HVN_SplineMesh::LoadSplines(std::string guid, int load)
{
    _splineDataLoadStatus = AsyncInitializingStatusEnum::StartedInitialize;
    CurrentSplineArray.reset();
    const std::string path = SplineFilePath(guid);
    SplineRead read;
    if (!path.empty()) {
        co_await engine::LoadHold::WhileHeld(path + ".txt");
        // The path is copied into the lambda, so the worker thread touches nothing that belongs to
        // this component.
        read = co_await engine::RunOnThreadPool([path] { return ReadSplineFile(path); });
    }
    // If load 1 is still reading when OnDisable raises m_Load to 2, load 1 stops here and leaves
    // the splines and status to whatever came after it.
    if (load != m_Load) {
        co_return;
    }
    if (!read.Error.empty()) {
        LogInfo("Error Deserialize From File " + Path::GetFileName(path) + "\n" + read.Error);
    }
    // A missing or unreadable file ends as an empty array, not as no array, so
    // CreateMeshFromSpline does not try to read it again and UpdateMesh finds nothing to build.
    if (!read.Array) {
        _splineDataLoadStatus = AsyncInitializingStatusEnum::Failed;
        read.Array.emplace();
    }
    CurrentSplineArray = std::move(read.Array);
    _splineDataLoadStatus = AsyncInitializingStatusEnum::Initialized;
}

// Returns false when the id has no folder. Without loaded splines it writes an empty list over the
// file.
bool HVN_SplineMesh::SaveSplineDataToFile(std::string_view guid)
{
    const std::string path = SplineFilePath(guid);
    if (path.empty()) {
        return false;
    }
    _splineDataLoadStatus = AsyncInitializingStatusEnum::StartedInitialize;
    Directory::Create(Path::GetDirectoryName(path));
    File::WriteText(path + ".txt", CurrentSplineArray.value_or(SplineArray{}).ToJson());
    return true;
}

Spline* HVN_SplineMesh::GetSplineByID(int id)
{
    // The id is a position in the list, from 0 to one less than its size, and is not compared with
    // the splines' own ID field. The returned pointer holds only until the list is changed or
    // loaded again.
    if (!CurrentSplineArray || id < 0 || id >= static_cast<int>(CurrentSplineArray->Splines.size())) {
        LogError("Incorrect spline ID");
        return nullptr;
    }
    return &CurrentSplineArray->Splines[static_cast<std::size_t>(id)];
}

// CurrentSplineArray stays, so the mesh can be rebuilt later without reading the file. Raising
// m_Load makes a read still under way drop its result.
void HVN_SplineMesh::OnDisable()
{
    CurrentMesh = nullptr;
    vertices.clear();
    triangles.clear();
    colors.clear();
    normals.clear();
    m_EditorBadVertices.clear();
    _splineDataLoadStatus = AsyncInitializingStatusEnum::NonInitialized;
    ++m_Load;
}

// Gives n - 2 segments of g samples each: 5 points with 20 samples make 60 cross-sections. Each
// one also carries the position and side of the following step, so that a strip of quads can be
// built from one sample alone.
std::vector<BezierPointCache> HVN_SplineMesh::SampleSpline(const Spline& spline) const
{
    std::vector<BezierPointCache> samples;
    const std::size_t n = spline.SplinePoints.size();
    if (n < 3) {
        return samples;
    }
    // One sample would divide the last segment by zero: two is the least.
    const int g = std::max(spline.VertexCountBetweenPoints, 2);
    // The step across the river in local units, finer as the sampling gets denser: 1 at the
    // maximum vertex count, and 5 at half of it, where 5.5 is cut to 5. It cannot fall below 1,
    // which keeps the loops over the width moving.
    const int density = static_cast<int>(
        10 - 9 * std::min(static_cast<float>(g) / HVN_Settings::Water::SplineRiverMaxVertexCount, 1.0f));
    engine::Node& node = *GetNode();
    const auto local = [&](std::size_t i) { return node.InverseTransformPoint(spline.SplinePoints[i].WorldPosition); };
    const auto width = [&](std::size_t i) { return spline.SplinePoints[i].Width; };
    for (std::size_t s = 0; s + 3 <= n; ++s) {
        const bool first = s == 0;
        const bool last = s == n - 3;
        // Neighbouring segments share the midpoint between two control points, so the curve has no
        // gaps, while the outer ends reach the real first and last points. With 4 points, segment
        // 0 runs from point 0 to the middle of 1 and 2, and segment 1 from there to point 3.
        const Segment segment{first ? local(0) : (local(s) + local(s + 1)) * 0.5f,
                              local(s + 1),
                              last ? local(n - 1) : (local(s + 1) + local(s + 2)) * 0.5f,
                              first ? width(0) : (width(s) + width(s + 1)) * 0.5f,
                              width(s + 1),
                              last ? width(n - 1) : (width(s + 1) + width(s + 2)) * 0.5f};
        // An inner segment stops one step short of its end, because the next segment starts there;
        // the last one has to place a sample at t = 1 itself. With g = 5 the steps are 0.2 and
        // 0.25.
        const float step = 1.0f / static_cast<float>(last ? g - 1 : g);
        for (int i = 0; i < g; ++i) {
            const float t = static_cast<float>(i) * step;
            const float next = static_cast<float>(i + 1) * step;
            BezierPointCache sample{.PointCurrent = segment.Point(t),
                                    .DirectionCurrent = segment.Side(t),
                                    .DirectionNext = segment.Side(next),
                                    .PointNext = segment.Point(next),
                                    .Scale = segment.Width(t),
                                    .Density = density};
            sample.RightDistance = BankSteps(sample.PointCurrent, sample.DirectionCurrent, sample.Scale, density);
            sample.LeftDistance = BankSteps(sample.PointCurrent, -sample.DirectionCurrent, sample.Scale, density);
            samples.push_back(sample);
        }
    }
    return samples;
}

// Counts the steps from the centre line to one bank. Two extra steps carry the surface past the
// point found: a distance of 12 at a density of 5 gives 3 + 2 = 5 steps, which is 25 units.
int HVN_SplineMesh::BankSteps(Vector3 localPoint, Vector3 direction, float width, int density) const
{
    const engine::Node& node = *GetNode();
    // The direction is turned into world space with the point: taken as it is, a turned water object would look for
    // its banks on the wrong sides.
    const base::Ray ray(node.TransformPoint(localPoint), node.TransformDirection(direction));
    float distance = width;
    const std::vector<engine::RaycastHit> hits = engine::Physics::RaycastAll(ray, width);
    if (!hits.empty()) {
        // The farthest hit counts, so a rock in the stream does not cut the water off before the
        // bank. With no hit the full width is used.
        distance = std::ranges::max(hits, {}, &engine::RaycastHit::Distance).Distance;
    }
    return std::max(1, static_cast<int>(std::ceil(distance / static_cast<float>(density))) + 2);
}

void HVN_SplineMesh::UpdateMesh(bool isEditorMode)
{
    // The mesh object is kept between updates, so those who hold it see the new shape. With no
    // splines the method leaves it as it is.
    if (!CurrentMesh) {
        CurrentMesh = New<engine::Mesh>();
    }
    if (!CurrentSplineArray || CurrentSplineArray->Splines.empty()) {
        return;
    }
    vertices.clear();
    triangles.clear();
    colors.clear();
    normals.clear();
    m_EditorBadVertices.clear();
    vertexIndex = 0;
    // Sampling casts rays for both banks, so the result is kept and used for the surface and the
    // walls alike.
    std::vector<std::vector<BezierPointCache>> sampled;
    for (const Spline& spline : CurrentSplineArray->Splines) {
        sampled.push_back(SampleSpline(spline));
    }
    for (const auto& samples : sampled) {
        AddSurface(samples, isEditorMode);
    }
    HV_Extensions::WeldVertices(vertices, colors, triangles, normals);
    // Welding can change the number of vertices, so the index is taken from the array again;
    // otherwise the wall triangles would point at the wrong vertices. The walls come after the
    // weld and so keep separate vertices and their own flat normals.
    vertexIndex = static_cast<int>(vertices.size());
    for (const auto& samples : sampled) {
        AddSkirt(samples, {0, kSkirtDepth, 0});
    }
    CurrentMesh->Clear();
    CurrentMesh->SetVertices(vertices);
    std::vector<base::Color32> bytes(colors.size());
    std::ranges::transform(colors, bytes.begin(), [](const base::Color& color) { return base::Color32(color); });
    CurrentMesh->SetColors(std::move(bytes));
    CurrentMesh->SetNormals(normals);
    CurrentMesh->SetTriangles({triangles.begin(), triangles.end()});
}

// k1 to k2 is one edge and k3 to k4 the opposite one, in the same direction. From index 8 the
// triangles are 8, 9, 10 and 10, 9, 11; `reversed` turns both round and flips the normal to match.
// Each quad adds four vertices of its own, and vertexIndex must equal the array's size on entry.
void HVN_SplineMesh::AddQuad(bool reversed, Vector3 k1, Vector3 k2, Vector3 k3, Vector3 k4, base::Color col1,
                             base::Color col2, base::Color col3, base::Color col4)
{
    const int q = vertexIndex;
    vertices.insert(vertices.end(), {k1, k2, k3, k4});
    colors.insert(colors.end(), {col1, col2, col3, col4});
    if (reversed) {
        triangles.insert(triangles.end(), {q + 2, q + 1, q, q + 3, q + 1, q + 2});
    } else {
        triangles.insert(triangles.end(), {q, q + 1, q + 2, q + 2, q + 1, q + 3});
    }
    Vector3 normal = Normalised(Vector3::Cross(k1 - k2, k1 - k3));
    if (reversed) {
        normal = -normal;
    }
    normals.insert(normals.end(), {normal, normal, normal, normal});
    vertexIndex += 4;
}

void HVN_SplineMesh::AddSurface(const std::vector<BezierPointCache>& samples, bool isEditorMode)
{
    const base::Color a = _aboveSurfaceWater;
    for (const BezierPointCache& sample : samples) {
        const auto d = static_cast<float>(sample.Density);
        const auto p = [&](float o) { return sample.PointCurrent + sample.DirectionCurrent * o; };
        const auto q = [&](float o) { return sample.PointNext + sample.DirectionNext * o; };
        // Runs from the left bank to the right in whole steps: 3 steps left and 5 right at a
        // density of 2 go from -6 to 10 in 8 quads.
        for (float o = static_cast<float>(-sample.LeftDistance) * d; o < static_cast<float>(sample.RightDistance) * d;
             o += d) {
            const Vector3 k1 = p(o);
            const Vector3 k2 = q(o);
            // Marks places where two successive cross-sections come closer than about 0.03 units,
            // as on the inside of a tight bend. The point is stored in world space, and the quad
            // is added all the same.
            if (isEditorMode && (k1 - k2).SqrMagnitude() < 0.001f) {
                m_EditorBadVertices.push_back(GetNode()->TransformPoint(k1));
            }
            AddQuad(false, k1, k2, p(o + d), q(o + d), a, a, a, a);
        }
    }
}

// Closes the water body below the surface, with the surface colour on upper vertices and the
// underwater colour on lower ones. Each sample adds its two side walls and a floor, and the first
// and last add the end walls. The winding differs between opposite walls so that they face
// opposite ways.
void HVN_SplineMesh::AddSkirt(const std::vector<BezierPointCache>& samples, Vector3 h)
{
    const base::Color a = _aboveSurfaceWater;
    const base::Color u = _underSurfaceWater;
    float previousLeft = 0;
    float previousRight = 0;
    for (std::size_t j = 0; j < samples.size(); ++j) {
        const BezierPointCache& sample = samples[j];
        const auto d = static_cast<float>(sample.Density);
        const auto p = [&](float o) { return sample.PointCurrent + sample.DirectionCurrent * o; };
        const auto q = [&](float o) { return sample.PointNext + sample.DirectionNext * o; };
        const float c = static_cast<float>(sample.LeftDistance) * d;
        const float e = static_cast<float>(sample.RightDistance) * d;
        if (j == 0) {
            for (float o = -c; o < e; o += d) {
                AddQuad(true, p(o), p(o) - h, p(o + d), p(o + d) - h, a, u, a, u);
            }
        }
        if (j == samples.size() - 1) {
            for (float o = -c; o < e; o += d) {
                AddQuad(false, q(o), q(o) - h, q(o + d), q(o + d) - h, a, u, a, u);
            }
        }
        AddQuad(true, p(e), p(e) - h, q(e), q(e) - h, a, u, a, u);
        // Where the river widens between samples, the side walls do not meet, and this fills the
        // step. Going from 6 to 10 at a density of 2 adds quads over 8 to 10 and 6 to 8.
        for (float m = 0; previousRight < e && m < e - previousRight; m += d) {
            AddQuad(false, p(e - m - d), p(e - m), p(e - m - d) - h, p(e - m) - h, a, a, u, u);
        }
        // The opposite case, where the river narrows: from 10 to 6 the quads cover 6 to 8 and 8 to
        // 10, facing the other way.
        for (float m = d; e < previousRight && m <= previousRight - e; m += d) {
            AddQuad(true, p(e + m - d), p(e + m), p(e + m - d) - h, p(e + m) - h, a, a, u, u);
        }
        // The left bank repeats this with offsets measured from -c, since c itself is a positive
        // distance.
        AddQuad(false, p(-c), p(-c) - h, q(-c), q(-c) - h, a, u, a, u);
        for (float m = 0; previousLeft < c && m < c - previousLeft; m += d) {
            AddQuad(false, p(-c + m), p(-c + m + d), p(-c + m) - h, p(-c + m + d) - h, a, a, u, u);
        }
        for (float m = d; c < previousLeft && m <= previousLeft - c; m += d) {
            AddQuad(true, p(-c - m), p(-c - m + d), p(-c - m) - h, p(-c - m + d) - h, a, a, u, u);
        }
        // The floor is one quad across the whole width, because it needs no vertices in between.
        AddQuad(true, p(-c) - h, q(-c) - h, p(e) - h, q(e) - h, u, u, u, u);
        previousLeft = c;
        previousRight = e;
    }
}

} // namespace HVN
