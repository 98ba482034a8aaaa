#pragma once

#include "water/Fwd.h"

#include "base/math/Vector3.h"
#include "base/object/Object.h"
#include "base/object/Ref.h"
#include "water/render/HVN_CoreUtils.h"

#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class Camera;
class Node;
} // namespace engine

namespace HVN {

class WaterSystem;

/// Where a top-down depth image was taken: the side of its square area and the camera's position. Stored as JSON
/// beside the image.
class OrthoDepthParams : public base::Object
{
public:
    static void RegisterType();

    void SetData(int orthoSize, base::Vector3 pos);

    /// The side of the area in metres; the camera's orthographic size is half of it.
    int OtrhograpicSize = 0;
    float PositionX = 0;
    /// The height of the depth camera.
    float PositionY = 0;
    float PositionZ = 0;
};

/// Renders a top-down depth image of everything below a square of water but the water itself, and stores its
/// parameters. The depth camera renders only when asked. Main thread only.
class HV_WaterOrthoDepth
{
public:
    /// "TopViewDepthCamera" under `parent`: orthographic, looking straight down, disabled.
    static base::Ref<engine::Camera> InitializeDepthCamera(float nearPlane, float farPlane,
                                                           const base::Ref<engine::Node>& parent);
    /// Draws the depth of every layer but the water's into a depth target of `depthTextureSize` texels square.
    static void RenderDepth(engine::Camera& cam, HVN_CoreUtils::TemporaryRenderTexture& depthRT, base::Vector3 position,
                            int depthAreaSize, int depthTextureSize);
    /// Images are made with the other baked data; this checks only that there is one.
    static void SaveDepthTextureToFile(const HVN_CoreUtils::TemporaryRenderTexture& depthRT, std::string_view path);
    static void SaveDepthDataToFile(const OrthoDepthParams* depthParams, std::string_view path);
    static void RenderAndSaveDepth(const base::Ref<engine::Node>& parent, base::Vector3 position, int areaSize,
                                   int textureSize, float nearPlane, float farPlane, std::string_view pathToTexture,
                                   std::string_view pathToData);

    /// Where straight-down rays over a square of `areaSize` metres around `position`, `textureSize` a side, meet the
    /// water's mesh; empty where they miss it. Indexed [x sample][z sample].
    static std::vector<std::vector<std::optional<base::Vector3>>>
    GetSurfacePositions(WaterSystem& waterSystem, base::Vector3 position, int textureSize, float areaSize);
};

} // namespace HVN
