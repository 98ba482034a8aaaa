#pragma once

#include "base/math/Color.h"
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "map/Fwd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Material;
class Mesh;
class MeshRenderer;
} // namespace engine

namespace QEL::Map {

/// The route of a marching troop: a flat ribbon along the route with a short start piece and an end piece, drawn with
/// their own materials. A line shown by distance draws only the last three units before the destination while the
/// troop is still far, and the whole route once it comes near. The owner rebuilds it as the troop marches. The
/// build buffers and the meshes are shared by all lines. Main thread only.
class MarchLine
{
public:
    enum class LineShowRuleType : int32_t
    {
        AlwaysShow = 0,
        ByDistance = 1,
    };

    /// The route is shared with the caller; its first point moves half a unit towards the second.
    MarchLine(int64_t id, const std::string& assetPath, Ptr<Material> mat, Color color,
              std::shared_ptr<std::vector<Vector3>> points, float speedU = 0, float speedV = 0, float lineWidth = 0.5f,
              LineShowRuleType rule = LineShowRuleType::ByDistance);
    MarchLine(const MarchLine&) = delete;
    MarchLine& operator=(const MarchLine&) = delete;

    int64_t Id() const { return mId; }
    float Length() const { return mLength; }
    const std::shared_ptr<std::vector<Vector3>>& Points() const { return mPoints; }
    const Ref<Node>& gameObject() const { return mGameObject; }
    LineShowRuleType LineType() const { return mLineType; }

    float MarchedPercent() const { return m_MarchedPercent; }
    /// Rebuilds a line shown by distance.
    void SetMarchedPercent(float value);
    void ReFreshLine(float value);
    void RebuildMesh(const std::vector<Vector3>& pts);
    void SetActive(bool active);
    bool active() const { return m_Active; }
    /// Gives the meshes back to the shared pool and destroys the instance.
    void Destroy();

    /// Texture repeats of the mesh built last.
    float maxV() const { return m_MaxV; }
    const Ref<MeshRenderer>& ribbon() const { return m_MeshRenderer; }
    const Ref<MeshRenderer>& startPiece() const { return m_MeshRenderer_Start; }
    const Ref<MeshRenderer>& endPiece() const { return m_MeshRenderer_End; }

    /// Below this remaining distance the whole route is drawn.
    float AllLineShowMaxDistance = 50;

private:
    void Create(const Ptr<Material>& mat, Color color, float speedU, float speedV, float lineW);
    void SetMesh(Color color, const std::vector<Vector3>& vectors, float width);
    /// Fills the start and end pieces; true when the ribbon is the short stretch before the destination, which it
    /// fills too, and false when it is the whole route.
    bool GetMaxVectors(const std::vector<Vector3>& vectors);
    void BuildMesh(const Ref<MeshRenderer>& holder, Color color, const std::vector<Vector3>& points,
                   float textureSizeRatio, float width);
    static void ReleaseMesh(const Ref<MeshRenderer>& holder);

    int64_t mId = 0;
    float mLength = 0;
    std::shared_ptr<std::vector<Vector3>> mPoints;
    Ref<Node> mGameObject;
    LineShowRuleType mLineType = LineShowRuleType::ByDistance;
    Ref<MeshRenderer> m_MeshRenderer;
    Ref<MeshRenderer> m_MeshRenderer_Start;
    Ref<MeshRenderer> m_MeshRenderer_End;
    float m_MaxV = 0;
    Color m_Color;
    float m_Width = 0;
    float m_MarchedPercent = 0;
    bool m_Active = false;
    Ptr<Material> m_StartNodeMat;
    Ptr<Material> m_EndNodeMat;
};

} // namespace QEL::Map
