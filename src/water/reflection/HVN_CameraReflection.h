#pragma once

#include "base/object/CallbackList.h"
#include "base/object/Ptr.h"
#include "base/object/Ref.h"
#include "engine/render/CommandBuffer.h"
#include "engine/scene/Component.h"

#include <optional>
#include <utility>
#include <vector>

namespace engine {
class Camera;
class Cubemap;
class Material;
class Node;
class RenderTexture;
} // namespace engine

namespace HVN {

class WaterSystem;

/// What the sea mirrors: a cube map around each camera that looks at the water, rendered by a hidden reflection camera
/// at the viewing camera's place when that camera begins to draw, one face at a time on a timer and all six when the
/// cube map is new or its settings changed, and given to the water shader. With anisotropic reflections each face is
/// stretched along the wind first. Main thread only.
class HVN_CameraReflection : public engine::Component
{
public:
    static void RegisterType();
    HVN_CameraReflection();
    ~HVN_CameraReflection() override;

    base::Ref<WaterSystem> WaterInstance;

    /// The cube map made for a viewing camera, or none.
    base::Ptr<engine::Cubemap> CubemapOf(const engine::Camera& camera) const;
    /// The faces that the last refresh rendered, in their order: +X 0, -X 1, +Y 2, -Y 3, +Z 4, -Z 5.
    const std::vector<int>& LastFaces() const { return m_LastFaces; }
    const base::Ref<engine::Camera>& ReflectionCamera() const { return _reflectionCamera; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnBeginCameraRendering(engine::Camera& camera);
    void RenderCubemap(engine::Camera& currentCamera, float interval, int cullingMask);
    bool NeedsFullRefresh(const engine::Camera& camera) const;
    base::Ptr<engine::Cubemap> GetCubemap(engine::Camera& camera);
    void RecreateFaceTargets(int size);
    void CreateReflectionCamera();
    void CopyCameraParameters(const engine::Camera& from, int cullingMask);
    void RenderFace(const engine::Camera& viewer, engine::Cubemap& cubemap, int face);
    void FilterFace(int face);
    void Release();

    bool _isCanUpdate = false;
    base::Ref<engine::Node> _reflCameraGo;
    base::Ref<engine::Camera> _reflectionCamera;
    base::Ptr<engine::RenderTexture> _cubemapRT_Side;
    base::Ptr<engine::RenderTexture> _cubemapRT_SideFiltered;
    std::vector<std::pair<base::Ref<engine::Camera>, base::Ptr<engine::Cubemap>>> _cubemapRTBuffers;
    base::Ptr<engine::Material> _filteringMaterial;
    std::optional<engine::CommandBuffer> cmd;
    float currentInterval = 0;
    int sideIdx = 0;
    bool requiredUpdateAllFaces = true;
    int _lastCubemapQuality = 0;
    bool _lastUseAnisotropicReflections = false;
    int _lastCubemapLayers = 0;
    bool m_Rendering = false;
    std::vector<int> m_LastFaces;
    base::CallbackId m_CameraBegins{};
};

} // namespace HVN
