#pragma once

#include "base/math/Bounds.h"
#include "base/math/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/RenderState.h"
#include "engine/scene/Component.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

class Camera;
class Mesh;

/// Shows a mesh at its node: material i draws sub-mesh i, and further materials draw the last one again.
/// A subclass supplies the mesh and its bounds. Main thread only.
///
/// It starts a cache line, so that what culling and the players of animated figures read of it every frame lies in
/// the fewest lines: those of its node and its class, and the two at its end.
class alignas(64) Renderer : public Component
{
    friend class RenderScene;

public:
    static void RegisterType();

    /// The first material, which other renderers may use too.
    Ptr<Material> SharedMaterial() const;
    void SetSharedMaterial(Ptr<Material> material);
    const std::vector<Ptr<Material>>& SharedMaterials() const { return m_Materials; }
    void SetSharedMaterials(std::vector<Ptr<Material>> materials);
    /// The first material, replaced by a copy of its own on first use so that changes touch no other renderer.
    Ptr<Material> OwnMaterial();
    const std::vector<Ptr<Material>>& OwnMaterials();

    const MaterialPropertyBlock& GetPropertyBlock() const { return m_Block; }
    void SetPropertyBlock(MaterialPropertyBlock block) { m_Block = std::move(block); }
    /// For changing single values in place.
    MaterialPropertyBlock& EditPropertyBlock() { return m_Block; }

    /// The bounds that culling uses: those set by SetBounds, else the mesh's in the world.
    Bounds WorldBounds() const;
    /// Makes culling use these world bounds in place of the mesh's.
    void SetBounds(const Bounds& worldBounds);
    /// Whether a camera had it in view at the end of the last frame, drawn or not.
    bool IsVisible() const { return m_Visible; }

    /// The mesh as that camera should see it, or null. Asked only in frames that are drawn.
    virtual const Mesh* MeshFor(const Camera& camera) = 0;
    /// In the space of the mesh.
    virtual Bounds LocalBounds() const = 0;
    /// From the space of the mesh to the world: the node's transform, unless overridden.
    virtual Matrix4x4 MeshToWorld() const;
    /// What draws it while it has no material. By default nothing does.
    virtual Ptr<Material> FallbackMaterial() const { return {}; }
    /// Takes the place of the materials' "_MainTex" unless null.
    virtual Texture* MainTexture() const { return nullptr; }

    /// Shared with canvases: a higher order draws later.
    int SortingOrder = 0;
    ShadowCastingMode ShadowCasting = ShadowCastingMode::On;

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Whether `MeshToWorld` is the node's transform, so that the world bounds can be kept until the node moves or
    /// the local bounds change. A renderer whose `MeshToWorld` is its own says no.
    virtual bool MeshAtNode() const { return false; }
    /// Whether its local bounds change only where it tells the render scene so (`RenderScene::LookAgain`): then
    /// culling looks at it again only once it, its node or a node above moved or its layer or bounds changed, where
    /// it looks at the others in every frame. Asked when it is enabled.
    virtual bool TellsBoundsChanges() const { return false; }

private:
    /// Keeps bounds that `WorldBounds` gives, and counts each change of them.
    const Bounds& Keep(const Bounds& bounds) const;

    std::vector<Ptr<Material>> m_Materials;
    std::vector<Ptr<Material>> m_Copies;
    Bounds m_Bounds; // while m_HasBounds

    // What culling reads of every renderer in every frame lies together at the end, where a subclass's mesh follows;
    // so does the block, which a player writes while the renderer is visible.

    // The world bounds last given, which local bounds and which pose of the node they were made of when they were
    // made from the node, and a count of their changes.
    mutable Bounds m_MadeWorldBounds;
    mutable Bounds m_MadeFromLocal;
    mutable std::uint32_t m_MadeAtPose = 0;
    mutable std::uint32_t m_BoundsVersion = 0;
    // What culling found at its last test, and from what: the cameras' views as the scene counts them, the count of
    // the bounds' changes and the layer.
    std::uint32_t m_CulledBoundsVersion = 0;
    int m_CulledLayer = 0;
    std::uint32_t m_CulledViews = 0;
    /// The render scene's cell that holds it, for a kept renderer that has been culled since it was enabled.
    std::uint32_t m_Cell = std::numeric_limits<std::uint32_t>::max();
    mutable bool m_MadeAtNode = false;
    bool m_HasBounds = false;
    bool m_InView = false;
    bool m_Visible = false;
    /// Whether the render scene keeps it until it changes; see `TellsBoundsChanges`.
    bool m_Kept = false;
    MaterialPropertyBlock m_Block;
    /// Its place in the scene's list, while it is enabled.
    std::uint32_t m_Slot = 0;

protected:
    /// Its place in the list of the renderers that its mesh tells of changes, for a renderer of a mesh.
    std::uint32_t m_MeshSlot = 0;
};

} // namespace engine
