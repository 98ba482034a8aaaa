#pragma once

#include "water/Fwd.h"

#include "base/math/Color.h"
#include "base/math/Vector3.h"
#include "base/object/Ptr.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"
#include "water/data/HV_Extensions.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Mesh;
}

namespace HVN {

struct SplinePoint
{
    int ID = 0;
    base::Vector3 WorldPosition;
    float Width = 10;
};

struct Spline
{
    int ID = 0;
    std::vector<SplinePoint> SplinePoints;
    /// Samples between two control points; fewer than 2 count as 2.
    int VertexCountBetweenPoints = 20;
};

struct SplineArray
{
    std::vector<Spline> Splines;

    /// The spline file's JSON: "Splines", each with "ID", "SplinePoints" (with "ID", "WorldPosition" as x, y, z and
    /// "Width") and "VertexCountBetweenPoints".
    std::string ToJson() const;
    /// Throws base::FormatError for a text that is no such record, and for splines whose mesh would take more than a
    /// million cells of surface or whose widths are no finite numbers.
    static SplineArray FromJson(std::string_view text);
};

/// One sample step of a river segment, in the water's own frame.
struct BezierPointCache
{
    base::Vector3 PointCurrent;
    base::Vector3 DirectionCurrent;
    base::Vector3 DirectionNext;
    base::Vector3 PointNext;
    float Scale = 0;
    int RightDistance = 0;
    int LeftDistance = 0;
    int Density = 0;
};

/// A river's surface: a ribbon along the designer's splines, each control point with a width, cut off where ray casts
/// to the sides find the banks, with a skirt of walls and a floor below it. The splines of one water lie in the data
/// folder under its identifier. Main thread only; the file is read and parsed on the thread pool.
class HVN_SplineMesh : public engine::Component
{
public:
    static void RegisterType();

    /// Loads the splines if none are held, and builds the mesh. Ends in a later frame, once the file is in; a request
    /// made while a load runs waits for that load. None when the builder was destroyed meanwhile.
    engine::Task<base::Ptr<engine::Mesh>> CreateMeshFromSpline(std::string guid);
    /// Reads the water's splines on the thread pool, so that a frame does not wait for the disk, and holds them when
    /// they are in: none, an empty array, for a missing folder or file, and for one that cannot be read or parsed,
    /// which is logged. Only a builder that holds no load starts one; otherwise this is the load that runs, or has
    /// ended. A load that a disable overtook leaves nothing.
    engine::Task<> LoadOrCreateSpline(std::string guid);
    /// Refuses, with an error, an identifier that is empty, ".." or holds a separator, and a missing data folder.
    bool SaveSplineDataToFile(std::string_view guid);
    void UpdateMesh(bool isEditorMode);
    /// None, logged, for an index outside the list.
    Spline* GetSplineByID(int id);

    /// The data folder's file of that water's splines, without extension; empty for an identifier that may not name
    /// a folder or when there is no data folder.
    static std::string SplineFilePath(std::string_view guid);
    /// The samples of one spline, in the water's frame.
    std::vector<BezierPointCache> SampleSpline(const Spline& spline) const;

    std::optional<SplineArray> CurrentSplineArray;
    base::Ptr<engine::Mesh> CurrentMesh;
    AsyncInitializingStatusEnum LoadStatus() const { return _splineDataLoadStatus; }
    const std::vector<base::Vector3>& EditorBadVertices() const { return m_EditorBadVertices; }

protected:
    void OnDisable() override;

private:
    void AddQuad(bool reversed, base::Vector3 k1, base::Vector3 k2, base::Vector3 k3, base::Vector3 k4,
                 base::Color col1, base::Color col2, base::Color col3, base::Color col4);
    void AddSurface(const std::vector<BezierPointCache>& samples, bool isEditorMode);
    void AddSkirt(const std::vector<BezierPointCache>& samples, base::Vector3 offset);
    int BankSteps(base::Vector3 localPoint, base::Vector3 direction, float width, int density) const;
    engine::Task<> LoadSplines(std::string guid, int load);

    AsyncInitializingStatusEnum _splineDataLoadStatus = AsyncInitializingStatusEnum::NonInitialized;
    engine::Task<> m_Loading;
    /// Counts the loads and the disables, so that a load that ends after a disable keeps nothing.
    int m_Load = 0;
    std::vector<base::Vector3> vertices;
    std::vector<std::int32_t> triangles;
    std::vector<base::Color> colors;
    std::vector<base::Vector3> normals;
    int vertexIndex = 0;
    base::Color _aboveSurfaceWater{1, 1, 1, 1};
    base::Color _underSurfaceWater{0, 0, 0, 1};
    std::vector<base::Vector3> m_EditorBadVertices;
};

} // namespace HVN
