/*
 * Takes a depth picture of a square area from above through a short-lived camera and writes down
 * where it was taken. RenderAndSaveDepth chains the steps: create the camera, draw into a local
 * depth target, fill the parameters, save, then destroy the camera and release the target. No
 * state survives between calls. GetSurfacePositions stands apart from that path: it samples the
 * height of the water's own mesh with rays, through a collider that exists only during the call.
 */
#include "water/depth/HV_WaterOrthoDepth.h"

#include "base/log/Log.h"
#include "base/math/Ray.h"
#include "engine/physics/MeshCollider.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "water/data/HV_Extensions.h"
#include "water/settings/HVN_Settings.h"
#include "water/system/WaterSystem.h"

namespace HVN {

// The registered names are given apart from the member pointers, so renaming a member leaves its
// registered name as it was.
void OrthoDepthParams::RegisterType()
{
    engine::Reflect<OrthoDepthParams>("OrthoDepthParams")
        .Field("OtrhograpicSize", &OrthoDepthParams::OtrhograpicSize)
        .Field("PositionX", &OrthoDepthParams::PositionX)
        .Field("PositionY", &OrthoDepthParams::PositionY)
        .Field("PositionZ", &OrthoDepthParams::PositionZ);
}

// Takes the full side of the area, not the halved value that RenderDepth gives the camera: an area
// of 200 is kept as 200 while the camera's size is 100.
void OrthoDepthParams::SetData(int orthoSize, base::Vector3 pos)
{
    OtrhograpicSize = orthoSize;
    PositionX = pos.x;
    PositionY = pos.y;
    PositionZ = pos.z;
}

base::Ref<engine::Camera> HV_WaterOrthoDepth::InitializeDepthCamera(float nearPlane, float farPlane,
                                                                    const base::Ref<engine::Node>& parent)
{
    const base::Ref<engine::Node> node = engine::Node::Create("TopViewDepthCamera", parent);
    const base::Ref<engine::Camera> camera = node->AddComponent<engine::Camera>();
    camera->Orthographic = true;
    camera->NearClipPlane = nearPlane;
    camera->FarClipPlane = farPlane;
    node->SetEulerAngles({90, 0, 0});
    // It draws only when asked, and never the water: none of the water's per-camera work runs for a reflection camera.
    camera->RenderType = engine::CameraRenderType::Reflection;
    camera->SetEnabled(false);
    // All bits set but the water layer's. With layer 4, for example, 1 << 4 is 16 and its
    // complement keeps every layer except number 4.
    camera->CullingMask = ~(1 << HVN_Settings::Water::WaterLayer);
    return camera;
}

// Leaves the finished depth in `depthRT`, which the caller owns and must release. The clip planes
// and the downward rotation are not touched here, so they must already be set on `cam`.
void HV_WaterOrthoDepth::RenderDepth(engine::Camera& cam, HVN_CoreUtils::TemporaryRenderTexture& depthRT,
                                     base::Vector3 position, int depthAreaSize, int depthTextureSize)
{
    depthRT.AllocDepth("depthRT", depthTextureSize, depthTextureSize);
    // The orthographic size is half the height of the view, and the square target makes the width
    // equal: 200 metres give 100, which reaches 100 metres each way from `position`.
    cam.OrthographicSize = static_cast<float>(depthAreaSize) * 0.5f;
    cam.GetNode()->SetPosition(position);
    // Set again because any camera can be passed in, not just one from InitializeDepthCamera.
    cam.CullingMask = ~(1 << HVN_Settings::Water::WaterLayer);
    cam.TargetTexture = depthRT.rt;
    cam.Render();
    // Detaches the target so that the camera no longer refers to a texture the caller is about to
    // release.
    cam.TargetTexture = nullptr;
}

void HV_WaterOrthoDepth::SaveDepthTextureToFile(const HVN_CoreUtils::TemporaryRenderTexture& depthRT,
                                                std::string_view /*path*/)
{
    // A missing target is only logged; RenderAndSaveDepth goes on and still writes the parameters.
    if (!depthRT.rt) {
        LogError("Can't save ortho depth");
    }
    // The image itself is baked with the other water data, outside the game.
}

void HV_WaterOrthoDepth::SaveDepthDataToFile(const OrthoDepthParams* depthParams, std::string_view path)
{
    HV_Extensions::SerializeToFile(path, depthParams);
}

void HV_WaterOrthoDepth::RenderAndSaveDepth(const base::Ref<engine::Node>& parent, base::Vector3 position, int areaSize,
                                            int textureSize, float nearPlane, float farPlane,
                                            std::string_view pathToTexture, std::string_view pathToData)
{
    const base::Ref<engine::Camera> camera = InitializeDepthCamera(nearPlane, farPlane, parent);
    HVN_CoreUtils::TemporaryRenderTexture target;
    RenderDepth(*camera, target, position, areaSize, textureSize);
    const auto params = New<OrthoDepthParams>();
    params->SetData(areaSize, position);
    SaveDepthTextureToFile(target, pathToTexture);
    SaveDepthDataToFile(params.Get(), pathToData);
    // The node was made just for this camera, so the node goes, not only the component on it.
    HV_Extensions::SafeDestroy({camera->GetNode()});
    target.Release(true);
}

// Returns a grid of `textureSize` by `textureSize` in every case: without a water object or mesh
// all entries are empty, and a negative size counts as zero and gives an empty grid.
std::vector<std::vector<std::optional<base::Vector3>>> HV_WaterOrthoDepth::GetSurfacePositions(WaterSystem& waterSystem,
                                                                                               base::Vector3 position,
                                                                                               int textureSize,
                                                                                               float areaSize)
{
    const auto n = static_cast<std::size_t>(std::max(textureSize, 0));
    std::vector<std::vector<std::optional<base::Vector3>>> grid(n, std::vector<std::optional<base::Vector3>>(n));
    const base::Ref<engine::Node> holder = waterSystem.WaterMeshObject();
    if (!holder || !waterSystem.WaterMesh() || n == 0) {
        return grid;
    }
    // The collider sits on the water's own object, so the rays meet the mesh where that object
    // places it.
    const base::Ref<engine::MeshCollider> collider = holder->AddComponent<engine::MeshCollider>();
    collider->SharedMesh = waterSystem.WaterMesh();
    const base::Bounds bounds = waterSystem.WorldSpaceBounds();
    const float top = bounds.center.y + bounds.extents.y;
    const int half = textureSize / 2;
    // Samples per metre. With 256 samples over 100 metres, half is 128 and this is 128 / 50 =
    // 2.56; sample 0 then lies 50 metres before the centre and sample 255 about 49.6 metres after
    // it.
    const float perMetre = static_cast<float>(half) / (areaSize * 0.5f);
    for (int i = 0; i < textureSize; ++i) {
        for (int j = 0; j < textureSize; ++j) {
            // Starts 100 above the highest point of the bounds, so that no ray begins inside the
            // mesh; the length of 10000 then leaves 9900 below that point.
            const base::Vector3 from(position.x + static_cast<float>(j - half) / perMetre, top + 100,
                                     position.z + static_cast<float>(i - half) / perMetre);
            if (const auto hit = collider->Raycast(base::Ray(from, {0, -1, 0}), 10000)) {
                grid[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] = hit->Point;
            }
        }
    }
    // Removed at once, so that the water keeps no collider and repeated calls do not pile them up.
    engine::DestroyImmediate(base::Ref<engine::Component>(collider));
    return grid;
}

} // namespace HVN
