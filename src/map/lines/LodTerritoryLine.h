#pragma once

#include "base/math/Color.h"
#include "base/math/Curve.h"
#include "base/math/Vector2.h"
#include "engine/render/PropertyId.h"
#include "map/lod/LodMgr.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class Material;
class MeshRenderer;
} // namespace engine

namespace QEL::Map {

/// A territory's border drawn as a ribbon on the ground, solid or dotted, whose width, smoothing, material and dashes
/// follow the map's detail level. Its template holds the settings; the mesh is rebuilt only when the width level
/// changes. Main thread.
class LodTerritoryLine final : public LodBase
{
public:
    enum class LineType : int32_t
    {
        SolidLine = 0,
        DottedLine = 5,
    };

    /// A dotted line of id 0 is shown only up to this level.
    static constexpr int DottedLineShowNumber = 4;

    static void RegisterType();

    void Init(std::vector<Vector2> posArray, std::vector<Vector2> duplicatePos, Color color, LineType lineType,
              int64_t id);
    void UpdateWidth();
    void UpdateLod() override;
    void EnableUpdate(bool enable) { m_EnableUpdate = enable; }
    /// Cuts every corner whose neighbours are both more than 2 × d away into two points d from it, `iterate` times,
    /// halving d after each pass.
    static std::vector<Vector2> SmoothLine(const std::vector<Vector2>& posArray, float smoothDistance, int iterate = 0);

    int32_t lodWidth() const { return m_LodWidth; }

    // The template's settings.
    Curve m_LodSolidCurve;
    Curve m_LodDottedCurve;
    float m_TileFactor = 1;
    float m_SmoothDistance = 1;
    float m_Width = 1;
    Ptr<Material> m_ActiveMaterial;
    Ptr<Material> m_InActiveMaterial;
    Ref<MeshRenderer> m_MeshRenderer;

private:
    bool m_Init = false;
    std::vector<Vector2> m_PosArray;
    std::vector<Vector2> m_DuplicatePos;
    Color m_Color;
    int64_t m_ID = 0;
    LineType m_LineType = LineType::SolidLine;
    int32_t m_LodWidth = 0;
    int32_t m_OldLodWidth = -1;
    std::optional<std::vector<Vector2>> m_SmoothPosArray;
    bool m_EnableUpdate = true;
    PropertyId m_ColorID{"_Color"};
};

} // namespace QEL::Map
