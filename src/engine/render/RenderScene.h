#pragma once

#include "base/math/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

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

    std::vector<Camera*> m_Cameras;
    std::vector<Renderer*> m_Renderers;
    std::vector<CanvasDrawable*> m_Canvases;
    std::vector<InstancedDraw> m_InstancedDraws;
};

} // namespace engine
