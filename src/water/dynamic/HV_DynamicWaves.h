#pragma once

#include "water/Fwd.h"

#include "base/math/Vector3.h"
#include "base/object/Ptr.h"
#include "base/object/Ref.h"
#include "engine/scene/Component.h"
#include "water/render/HVN_CoreUtils.h"

#include <array>
#include <optional>
#include <vector>

namespace engine {
class Camera;
class Material;
class Mesh;
class RenderTexture;
} // namespace engine

namespace HVN {

class WaterSystem;

/// One buffer of the ripple simulation: the height state and its normal, drawn together.
struct WavesData
{
    HVN_CoreUtils::TemporaryRenderTexture DataRT;
    HVN_CoreUtils::TemporaryRenderTexture NormalRT;
    /// Both colour buffers, drawn as one output of two targets.
    std::array<base::Ptr<engine::RenderTexture>, 2> MRT;
    /// The area's offset, in area units, with which this buffer was last written.
    base::Vector3 WorldOffset;
    int ID = 0;
};

/// Ripples on a square area of the water that follows the camera: each rendered frame it draws the force of every
/// interacting object near the area into an objects map, and advances a wave simulation over three buffers, whose
/// height and normal the water's shader samples. Rain adds drops. Main thread only.
class HV_DynamicWaves : public engine::Component
{
public:
    static void RegisterType();
    HV_DynamicWaves();
    ~HV_DynamicWaves() override;

    static constexpr int MaxTextureSize = 2048;

    /// One step; `areaSize` in metres and `pixelsPerMeter` give the buffers' size, at most 2048 texels.
    void RenderWaves(const engine::Camera& currentCamera, int areaSize, int pixelsPerMeter, float propagationSpeed,
                     float rainStrength);
    void Release();

    /// The target, newest and older buffers of the step that starts at that position of the rotation.
    struct Rotation
    {
        int Target;
        int Latest;
        int Previous;
    };
    static Rotation RotationOf(int frameNumber);

    base::Ref<WaterSystem> WaterInstance;

    // For tests and the water's shader parameters.
    int lastWidth = 0;
    int lastHeight = 0;
    int frameNumber = 0;
    base::Vector3 InteractPos;
    base::Vector3 lastInteractPos;
    base::Vector3 lastInteractOffset;
    const std::vector<float>& DrawPointsX() const { return drawPointsX; }
    const base::Ptr<engine::Mesh>& Grid() const { return GridVBO; }
    const base::Ptr<engine::Material>& Material() const { return dynamicWavesMaterial; }
    const HVN_CoreUtils::TemporaryRenderTexture& ObjectsMap() const { return dynamicObjectsRT; }
    const std::optional<std::array<WavesData, 3>>& Buffers() const { return wavesData; }

protected:
    void OnDisable() override;

private:
    void InitializeTextures(int width, int height);
    void CreateGrid(int count);
    void AddForcePoint(base::Vector3 position, float size, float force, int areaSize);
    void UpdateGrid(int areaSize);
    void DrawObjectsMap();
    void UpdateDynamicWavesLod(WavesData& data1, WavesData& data2, WavesData& data3, int areaSize, float pixelSpeed,
                               base::Vector3 offset);
    void ResetDrawArrays();

    std::optional<std::array<WavesData, 3>> wavesData;
    int currentDrawIdx = 0;
    std::vector<float> drawPointsX;
    std::vector<float> drawPointsY;
    std::vector<float> drawPointsSize;
    std::vector<float> drawPointsForce;
    base::Ptr<engine::Mesh> GridVBO;
    std::vector<base::Vector3> vertices;
    std::vector<base::Vector2> uv;
    std::vector<base::Vector2> forces;
    std::vector<std::uint32_t> triangles;
    base::Ptr<engine::Material> dynamicWavesMaterial;
    HVN_CoreUtils::TemporaryRenderTexture dynamicObjectsRT;
};

} // namespace HVN
