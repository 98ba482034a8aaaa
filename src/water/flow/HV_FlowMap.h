#pragma once

#include "water/Fwd.h"

#include "base/math/Vector3.h"
#include "base/object/Object.h"
#include "base/object/Ptr.h"
#include "base/object/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"
#include "water/render/HVN_CoreUtils.h"

#include <string>

namespace engine {
class Material;
class Texture2D;
} // namespace engine

namespace HVN {

class WaterSystem;

/// What a stored flow map covers: the side of its square area in metres and of its texture in texels.
class FlowMapData : public base::Object
{
public:
    static void RegisterType();

    int AreaSize = 0;
    int TextureSize = 0;
};

/// The direction of a water's flow over a square area, one direction a texel, 0.5 being still: painted with a brush
/// while editing, stored in the water's data folder, and handed to the water as "HV_FlowMapTex". Main thread only.
class HV_FlowMap : public engine::Component
{
public:
    static void RegisterType();
    HV_FlowMap();
    ~HV_FlowMap() override;

    static constexpr std::string_view FlowmapTargetName = "_flowmapRT";

    /// Readies the flow map for painting: a target of `size` texels square, which keeps what it held scaled to the new
    /// size, or takes in the loaded texture.
    void InitializeFlowMapEditorResources(int size, int areaSize);
    /// One stroke of the brush, at a position relative to the area's centre, moving in `direction`.
    void DrawOnFlowMap(base::Vector3 brushPosition, base::Vector3 direction, float circleRadius, float brushStrength,
                       bool isErase);
    /// Rescales the painted flow to a new area size.
    void RedrawFlowMap(int newAreaSize);
    /// Deletes the stored flow map and stills the texture.
    void ClearFlowMap(const std::string& guid);
    void SaveFlowMap(int areaSize, const std::string& guid);
    /// True when a flow map was loaded; a missing record, or one of no area, hands over the still flow map.
    engine::Task<bool> ReadFlowMap(std::string guid);
    const base::Ptr<FlowMapData>& GetFlowMapDataFromFile() const { return _loadedFlowmapData; }
    void Release();

    /// The folder of that water's flow and fluid data; empty, logged, when it may not be used.
    static std::string InstanceFolder(std::string_view guid);

    base::Ref<WaterSystem> WaterInstance;

    const HVN_CoreUtils::TemporaryRenderTexture& FlowMapTarget() const { return _flowmapRT; }
    const base::Ptr<engine::Material>& FlowMaterial();

protected:
    void OnDisable() override;

private:
    void AllocateTarget(int size);
    void RunPass(int pass);
    void Publish(const base::Ptr<engine::Texture>& texture) const;
    const base::Ptr<engine::Texture2D>& GrayTexture();

    base::Ptr<engine::Material> _flowMaterial;
    base::Ptr<FlowMapData> _currentFlowmapData;
    base::Ptr<FlowMapData> _loadedFlowmapData;
    HVN_CoreUtils::TemporaryRenderTexture _flowmapRT;
    base::Ptr<engine::Texture2D> _flowMapTex2D;
    base::Ptr<engine::Texture2D> _grayTex;
};

} // namespace HVN
