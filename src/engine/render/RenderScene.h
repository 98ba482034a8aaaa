#pragma once

#include "base/math/Matrix4x4.h"
#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderState.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <mutex>
#include <utility>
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

    /// Has culling look at the renderer again in the next frame, for a renderer that tells its changes
    /// (`Renderer::TellsBoundsChanges`): its bounds may have changed.
    void LookAgain(const Renderer& renderer);

    const std::vector<Camera*>& Cameras() const { return m_Cameras; }
    /// In no particular order.
    const std::vector<Renderer*>& Renderers() const { return m_Renderers; }
    const std::vector<CanvasDrawable*>& Canvases() const { return m_Canvases; }
    const std::vector<InstancedDraw>& InstancedDraws() const { return m_InstancedDraws; }

private:
    RenderScene();

    friend class Node;

    void BeginFrame();
    void UpdateVisibility();
    /// Tests the renderer against the views unless what it was tested with is what it has; then notes a change of
    /// its visibility.
    void Cull(Renderer& renderer);
    static void SetVisible(Renderer& renderer, bool visible);
    /// Puts the renderers of a node on the list of those to look at again. From any thread while jobs move nodes.
    void LookAgain(Node& node);
    void PutInList(Node& node);
    /// Moves a renderer within the list and tells it its new place.
    void Place(Renderer* renderer, std::size_t slot);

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
    /// The views of this frame's culling.
    std::vector<View> m_CullViews;
    /// Those whose visibility the culling of this frame changes, told after it, since whoever hears of a change may
    /// enable or disable renderers.
    std::vector<std::pair<Ref<Renderer>, bool>> m_Changes;
    /// The renderers that are tested in every frame come first, those that are kept until they change after them.
    std::vector<Renderer*> m_Renderers;
    std::size_t m_EveryFrame = 0;
    /// The nodes whose kept renderers culling looks at again. Jobs that move nodes on other threads add to it under
    /// the lock, the main thread alone while none runs.
    std::vector<Node*> m_Changed;
    std::vector<Node*> m_Looking;
    /// The nodes in the list that have no kept renderer left, held until the list has been read.
    std::vector<Ptr<Node>> m_Leaving;
    std::mutex m_ChangedLock;
    std::vector<CanvasDrawable*> m_Canvases;
    std::vector<InstancedDraw> m_InstancedDraws;
};

} // namespace engine
