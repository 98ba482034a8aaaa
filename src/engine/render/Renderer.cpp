/*
 * Holds what renderers share: their materials, their world bounds and their place in the render
 * scene, which they join when enabled and leave when disabled. WorldBounds works out the bounds
 * and passes them through Keep, which stores them and counts real changes, so that a reader can
 * compare counts instead of boxes. OwnMaterials swaps shared materials for private copies and
 * remembers which ones it made.
 */
#include "engine/render/Renderer.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/RenderScene.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {
namespace {

/// Unlike the bounds' own equality, this has no tolerance.
bool Identical(const Bounds& a, const Bounds& b)
{
    // A tolerance would let a slow drift go uncounted, step by step.
    return a.center.x == b.center.x && a.center.y == b.center.y && a.center.z == b.center.z &&
           a.extents.x == b.extents.x && a.extents.y == b.extents.y && a.extents.z == b.extents.z;
}

} // namespace

void Renderer::RegisterType()
{
    ReflectEnum<ShadowCastingMode>("ShadowCastingMode", {{"Off", ShadowCastingMode::Off},
                                                         {"On", ShadowCastingMode::On},
                                                         {"ShadowsOnly", ShadowCastingMode::ShadowsOnly}});
    Reflect<Renderer, Component>("Renderer")
        .Field("Materials", &Renderer::m_Materials)
        .Field("SortingOrder", &Renderer::SortingOrder)
        .Field("ShadowCasting", &Renderer::ShadowCasting);
}

Ptr<Material> Renderer::SharedMaterial() const
{
    return m_Materials.empty() ? nullptr : m_Materials.front();
}

void Renderer::SetSharedMaterial(Ptr<Material> material)
{
    // An empty list gains its first slot, while a longer one keeps its further materials.
    m_Materials.resize(std::max<std::size_t>(m_Materials.size(), 1));
    m_Materials.front() = std::move(material);
}

void Renderer::SetSharedMaterials(std::vector<Ptr<Material>> materials)
{
    m_Materials = std::move(materials);
}

Ptr<Material> Renderer::OwnMaterial()
{
    OwnMaterials();
    return SharedMaterial();
}

const std::vector<Ptr<Material>>& Renderer::OwnMaterials()
{
    if (const Ptr<Material> fallback = FallbackMaterial(); fallback && !SharedMaterial()) {
        SetSharedMaterial(fallback);
    }
    // What is in m_Copies is already this renderer's own, so a second call copies nothing. Slots
    // are copied one by one: a list of M and M ends as two separate copies.
    for (Ptr<Material>& material : m_Materials) {
        if (material && std::ranges::find(m_Copies, material) == m_Copies.end()) {
            material = material->Copy();
        }
    }
    m_Copies = m_Materials;
    return m_Materials;
}

void Renderer::SetBounds(const Bounds& worldBounds)
{
    m_Bounds = worldBounds;
    m_HasBounds = true;
    // The scene does not look at a kept renderer in every frame, so it has to be told.
    if (m_Kept) {
        RenderScene::I().LookAgain(*this);
    }
}

Bounds Renderer::WorldBounds() const
{
    if (m_HasBounds) {
        // The stored box no longer comes from the node, so a later call must not take it for one
        // that does.
        m_MadeAtNode = false;
        return Keep(m_Bounds);
    }
    const Bounds local = LocalBounds();
    if (!MeshAtNode()) {
        m_MadeAtNode = false;
        return Keep(local.Transformed(MeshToWorld()));
    }
    // Culling asks for every renderer in every frame, and most have not moved.
    const Ref<Node>& node = GetNode();
    const std::uint32_t pose = node->PoseVersion();
    if (!m_MadeAtNode || pose != m_MadeAtPose || !Identical(local, m_MadeFromLocal)) {
        // This takes the node's matrix without asking MeshToWorld, so a subclass that overrides
        // MeshToWorld must leave MeshAtNode false.
        Keep(local.Transformed(node->LocalToWorld()));
        m_MadeFromLocal = local;
        m_MadeAtPose = pose;
        m_MadeAtNode = true;
    }
    return m_MadeWorldBounds;
}

const Bounds& Renderer::Keep(const Bounds& bounds) const
{
    if (!Identical(bounds, m_MadeWorldBounds)) {
        m_MadeWorldBounds = bounds;
        ++m_BoundsVersion;
    }
    return m_MadeWorldBounds;
}

Matrix4x4 Renderer::MeshToWorld() const
{
    return GetNode()->LocalToWorld();
}

void Renderer::OnEnable()
{
    RenderScene::I().Add(*this);
}

void Renderer::OnDisable()
{
    RenderScene::I().Remove(*this);
}

} // namespace engine
