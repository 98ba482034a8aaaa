#pragma once

#include "base/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/graphics/UiVertexBuffer.h"

#include <cstdint>

namespace engine {

class Material;
class Texture;

/// What a graphic last built, kept for its canvas to draw. Main thread only.
class CanvasRenderer final : public Component
{
public:
    static void RegisterType();

    /// A culled graphic is neither drawn nor hit, and puts off its rebuilds.
    bool IsCulled() const { return m_IsCulled; }
    void SetCulled(bool culled);

    /// Multiplies the colours of the mesh without a rebuild. Controls show their state with it.
    Color Tint() const { return m_Tint; }
    void SetTint(Color tint) { m_Tint = tint; }

    const UiVertexBuffer& GetMesh() const { return m_Mesh; }
    void SetMesh(UiVertexBuffer mesh);
    /// Differs between any two meshes that any renderers have held.
    std::uint64_t MeshVersion() const { return m_MeshVersion; }

    const Ptr<Material>& GetMaterial() const { return m_Material; }
    const Ptr<Texture>& GetTexture() const { return m_Texture; }
    void SetMaterial(Ptr<Material> material, Ptr<Texture> texture);

    void Clear();

private:
    UiVertexBuffer m_Mesh;
    std::uint64_t m_MeshVersion = 0;
    Ptr<Material> m_Material;
    Ptr<Texture> m_Texture;
    Color m_Tint{1, 1, 1, 1};
    bool m_IsCulled = false;
};

} // namespace engine
