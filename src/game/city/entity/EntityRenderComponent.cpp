/*
 * Tints the materials of an entity's model. A colour change reaches Apply, which gathers the
 * enabled renderers' materials on first need and writes the flag and the colour to them. The list
 * is kept between calls, so a changed model needs SetMaterialsChanged.
 */
#include "game/city/entity/EntityRenderComponent.h"

#include "actors/actor/QELActor.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace Q7::ScriptGame::City {
namespace {

constexpr float kTolerance = 1e-10f;

float SquaredDistance(const Color& a, const Color& b)
{
    const float r = a.r - b.r;
    const float g = a.g - b.g;
    const float bl = a.b - b.b;
    const float al = a.a - b.a;
    return r * r + g * g + bl * bl + al * al;
}

} // namespace

void EntityRenderComponent::GatherMaterials()
{
    // An empty list means not gathered yet: if the model was missing, the next Apply tries again.
    if (!m_Materials.empty()) {
        return;
    }
    const Ref<ScriptCore::QELActor> actor = Actor();
    const Ref<Node> model = actor ? actor->ActorTransform() : Ref<Node>();
    if (!model) {
        return;
    }
    for (const Ref<engine::Renderer>& renderer : model->GetComponentsInChildren<engine::Renderer>()) {
        if (!renderer->Enabled()) {
            continue;
        }
        for (const Ptr<engine::Material>& material : renderer->OwnMaterials()) {
            m_Materials.push_back(material);
        }
    }
}

void EntityRenderComponent::Apply()
{
    GatherMaterials();
    // White gives 0. For (1, 0.5, 0.5, 1) the squared distance is 0.25 + 0.25 = 0.5, so the flag
    // is 1.
    const float flag = SquaredDistance(m_MaterialColor, Color(1, 1, 1, 1)) < kTolerance ? 0.0f : 1.0f;
    for (const Ptr<engine::Material>& material : m_Materials) {
        if (material && material->HasProperty("_Build")) {
            material->SetFloat("_Build", flag);
            material->SetColor("_BuildColor", m_MaterialColor);
        }
    }
}

void EntityRenderComponent::SetMaterialsColor(const Color& color)
{
    if (SquaredDistance(color, m_MaterialColor) < kTolerance) {
        return;
    }
    m_MaterialColor = color;
    Apply();
}

void EntityRenderComponent::SetMaterialsChanged()
{
    // Clearing is what makes GatherMaterials search the model again.
    m_Materials.clear();
    Apply();
}

void EntityRenderComponent::SetRenderLayer(int layerId)
{
    if (const Ref<ScriptCore::QELActor> actor = Actor()) {
        actor->SetLayer(layerId);
    }
}

} // namespace Q7::ScriptGame::City
