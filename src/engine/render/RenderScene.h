#pragma once

#include "base/math/Matrix4x4.h"
#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderState.h"
#include "engine/scene/Node.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <mutex>
#include <unordered_map>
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
    /// its visibility. Gives the world bounds that it was tested with.
    Bounds Cull(Renderer& renderer);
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
    /// Whether only the views' volumes moved since the last culling: the same cameras with the same masks.
    bool OnlyVolumesMoved(const std::vector<View>& views) const;

    /// A box by its corners; empty while its low corner lies above its high one.
    struct Box
    {
        Vector3 Lo{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                   std::numeric_limits<float>::infinity()};
        Vector3 Hi{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                   -std::numeric_limits<float>::infinity()};

        /// Grows to hold the bounds; whether it had to.
        bool Take(const Bounds& bounds);
        void Take(const Box& box);
    };
    /// Where a box lies to this frame's views: a bit for each view that holds it whole and one for each whose border
    /// it may cross. It lies wholly outside the others, so that so do all bounds within it.
    struct Relation
    {
        std::uint32_t Inside = 0;
        std::uint32_t Crossing = 0;

        bool operator==(const Relation&) const = default;
    };
    /// Kept renderers near each other, by the bounds that they were last tested with. Its box holds those bounds
    /// and its relation is its box's to the last culling's views.
    struct Cell
    {
        std::uint64_t Key = 0;
        Box Around;
        Relation Seen;
        std::uint32_t Block = 0;
        std::vector<Renderer*> Members;
    };
    /// Cells near each other, in the same way: its box holds theirs.
    struct Block
    {
        Box Around;
        Relation Seen;
        std::vector<std::uint32_t> Cells;
    };
    /// The most views whose relations a cell keeps; beyond them every renderer is tested when a view moves.
    static constexpr std::size_t kMostRelatedViews = 32;

    Relation Relate(const Box& box) const;
    /// Tests again the kept renderers whose cells' relations to the views changed or cross a view's border.
    void CullMovedViews();
    /// Files a kept renderer in the cell of the bounds that it was tested with, and grows that cell's box and its
    /// block's box to hold them.
    void File(Renderer& renderer, const Bounds& bounds);
    void Unfile(Renderer& renderer);
    /// The cell for those bounds, made when there is none, for a renderer that was in the cell `was`; the first,
    /// which no view passes by, for bounds that are large, far out or not finite.
    std::uint32_t CellFor(const Bounds& bounds, std::uint32_t was);

    std::vector<Camera*> m_Cameras;
    std::vector<View> m_LastViews;
    /// Counts the changes of the views; a renderer that was culled under the current count and whose bounds and layer
    /// are the same is where it was found to be.
    std::uint32_t m_Views = 1;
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
    /// The kept renderers in cells of some metres, and the cells in blocks of some cells, so that a moved view passes
    /// by whole blocks and cells whose relation to it stays and tests one by one only what lies across its border.
    std::vector<Cell> m_Cells;
    std::vector<Block> m_Blocks;
    std::unordered_map<std::uint64_t, std::uint32_t> m_CellAt;
    std::unordered_map<std::uint64_t, std::uint32_t> m_BlockAt;
    /// Whether the relations of the cells and blocks are those to the last culling's views.
    bool m_Related = false;
    std::vector<CanvasDrawable*> m_Canvases;
    std::vector<InstancedDraw> m_InstancedDraws;
};

} // namespace engine
