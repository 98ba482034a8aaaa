#pragma once

#include "base/math/Bounds.h"
#include "base/math/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/RenderState.h"
#include "engine/scene/Component.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class Camera;
class Mesh;

/// Shows a mesh at its node: material i draws sub-mesh i, and further materials draw the last one again.
/// A subclass supplies the mesh and its bounds. Main thread only.
class Renderer : public Component
{
    friend class RenderScene;

    // What culling reads of every renderer in every frame comes first and lies together.

    std::optional<Bounds> m_Bounds;
    // The world bounds last made, of which local bounds and at which pose of the node.
    mutable std::uint32_t m_MadeAtPose = 0;
    mutable Bounds m_MadeFromLocal;
    mutable Bounds m_MadeWorldBounds;
    // What culling found at its last test, and from what: the cameras' views as the scene counts them, its bounds and
    // its layer.
    int m_CulledLayer = 0;
    std::uint64_t m_CulledViews = 0;
    Bounds m_CulledBounds;
    bool m_InView = false;
    bool m_Visible = false;
    /// Its place in the scene's list, while it is enabled.
    std::size_t m_Slot = 0;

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
    void SetBounds(const Bounds& worldBounds) { m_Bounds = worldBounds; }
    void ResetBounds() { m_Bounds.reset(); }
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

private:
    std::vector<Ptr<Material>> m_Materials;
    std::vector<Ptr<Material>> m_Copies;
    MaterialPropertyBlock m_Block;
};

} // namespace engine
