#pragma once

#include "base/math/Color.h"
#include "game/city/entity/CityEntityComponent.h"

#include <vector>

namespace engine {
class Material;
}

namespace Q7::ScriptGame::City {

/// The tint of a building's model while it is placed: the materials that offer "_Build" get the flag (0 for white,
/// else 1) and "_BuildColor". Each renderer's own copies are tinted, so that other buildings of the model keep their
/// colours. Main thread.
class EntityRenderComponent final : public CityEntityComponent
{
public:
    /// Nothing when the colour is the current one.
    void SetMaterialsColor(const Color& color);
    void ResetMaterialsColor() { SetMaterialsColor(Color(1, 1, 1, 1)); }
    /// Gathers the materials again, as after an extra model was attached, and tints them with the current colour.
    void SetMaterialsChanged();
    void SetRenderLayer(int layerId);
    void OnDestroy() override { m_Materials.clear(); }
    void OnUnload() override { m_Materials.clear(); }

    const Color& MaterialColor() const { return m_MaterialColor; }

private:
    void GatherMaterials();
    void Apply();

    Color m_MaterialColor{1, 1, 1, 1};
    std::vector<Ptr<engine::Material>> m_Materials;
};

} // namespace Q7::ScriptGame::City
