#include "engine/render/Renderer.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/RenderScene.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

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
    for (Ptr<Material>& material : m_Materials) {
        if (material && std::ranges::find(m_Copies, material) == m_Copies.end()) {
            material = material->Copy();
        }
    }
    m_Copies = m_Materials;
    return m_Materials;
}

Bounds Renderer::WorldBounds() const
{
    return m_Bounds ? *m_Bounds : LocalBounds().Transformed(MeshToWorld());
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
