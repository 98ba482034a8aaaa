#pragma once

#include "water/Fwd.h"

#include "base/math/Vector3.h"
#include "base/object/CallbackList.h"
#include "engine/scene/Component.h"
#include "water/render/HVN_CoreUtils.h"
#include "water/system/HV_WaterSurfaceData.h"

#include <vector>

namespace engine {
class ComputeBuffer;
class ComputeShader;
class Material;
class Mesh;
} // namespace engine

namespace HVN {

class WaterSystem;

/// The live alternative to baked height data: each cycle draws the water's displaced surface around this object into a
/// height target, turns that into a table of heights and normals on a compute kernel, and reads the table back, which
/// answers the surface query from the following frame on. Main thread only.
class HVN_FFT_ToHeightMap : public engine::Component
{
public:
    /// One entry of the table: 16 bytes.
    struct FFTHeightData
    {
        float height = 0;
        base::Vector3 normal = base::Vector3::Up;
    };

    static void RegisterType();

    /// Starts one cycle over a square of `domainScale` metres, `size` texels a side.
    void UpdateHeightData(int size, float domainScale, float waterHeight);
    HV_WaterSurfaceData GetWaterSurfaceData(base::Vector3 worldPosition) const;
    void Release();
    /// Raised when a cycle's table has arrived.
    base::CallbackList<>& IsDataReadCompleted() { return m_IsDataReadCompleted; }

    bool IsHeightDataUpdated() const { return isHeightDataUpdated; }
    /// Made by the first cycle; it takes the water's wave textures like the water's own material.
    const base::Ptr<engine::Material>& DataHeightMaterial() const { return dataHeightMaterial; }

    base::Ref<WaterSystem> WaterInstance;

protected:
    void OnDisable() override;

private:
    void InitializeResources(int size);
    void GeneratePlane(int resolution, float scale, bool useXZplane);

    base::Ptr<engine::Material> dataHeightMaterial;
    HVN_CoreUtils::TemporaryRenderTexture HeighDataTexture;
    base::Ptr<engine::Mesh> heightDataMesh;
    base::Ptr<engine::ComputeShader> computeShader;
    base::Ptr<engine::ComputeBuffer> computeBuffer;
    std::vector<FFTHeightData> rawHeightData;
    float currentHeightDataDomainScale = 0;
    int lastSize = 0;
    float waterHeight = 0;
    bool isHeightDataUpdated = false;
    base::CallbackList<> m_IsDataReadCompleted;
};

} // namespace HVN
