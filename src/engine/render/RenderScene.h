#pragma once

#include "base/math/Matrix4x4.h"
#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderState.h"

#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class CanvasDrawable;
class Renderer;

/// A draw of many copies of a mesh, asked for in this frame.
struct InstancedDraw
{
    Ptr<Mesh> Geometry;
    int SubMesh = 0;
    Ptr<Material> Surface;
    std::vector<Matrix4x4> Transforms;
    MaterialPropertyBlock Block;
    int Layer = 0;
    ShadowCastingMode Shadows = ShadowCastingMode::On;
};

/// Everything that is enabled and takes part in drawing. It hooks culling and drawing into the frame loop.
/// Main thread only.
class RenderScene
{
public:
    static RenderScene& I();

    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    void Add(CanvasDrawable& canvas);
    void Remove(CanvasDrawable& canvas);
    /// It stays until the next frame begins.
    void Add(InstancedDraw draw);

    const std::vector<Camera*>& Cameras() const { return m_Cameras; }
    /// In no particular order.
    const std::vector<Renderer*>& Renderers() const { return m_Renderers; }
    const std::vector<CanvasDrawable*>& Canvases() const { return m_Canvases; }
    const std::vector<InstancedDraw>& InstancedDraws() const { return m_InstancedDraws; }

private:
    RenderScene();

    void BeginFrame();
    void UpdateVisibility();
    static void SetVisible(Renderer& renderer, bool visible);

    /// What a camera culls by.
    struct View
    {
        const Camera* Eye = nullptr;
        int CullingMask = 0;
        Frustum Volume;
    };

    /// Whether the views are those of the last culling, to the bit. Otherwise they become the last.
    bool KeepsViews(const std::vector<View>& views);

    std::vector<Camera*> m_Cameras;
    std::vector<View> m_LastViews;
    /// Counts the changes of the views; a renderer that was culled under the current count and whose bounds and layer
    /// are the same is where it was found to be.
    std::uint64_t m_Views = 1;
    std::vector<Renderer*> m_Renderers;
    std::vector<CanvasDrawable*> m_Canvases;
    std::vector<InstancedDraw> m_InstancedDraws;
};

} // namespace engine
