/*
 * Shows a sprite as one tinted quad, whose corners, uvs and colour are worked out from the public
 * fields at every request. The mesh is kept together with the values it was built from and is
 * remade only when these differ, so a changed field needs no notification. The bounds come from
 * the same calculation and leave the mesh alone.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/PrimitiveMeshes.h"

namespace engine {

void SpriteRenderer::RegisterType()
{
    Reflect<SpriteRenderer, Renderer>("SpriteRenderer")
        .Field("Sprite", &SpriteRenderer::ShownSprite)
        .Field("Color", &SpriteRenderer::Tint)
        .Field("FlipX", &SpriteRenderer::FlipX)
        .Field("FlipY", &SpriteRenderer::FlipY);
}

SpriteRenderer::Quad SpriteRenderer::CurrentQuad() const
{
    const Sprite& sprite = *ShownSprite;
    // Padding and area are in pixels: with 100 pixels per unit, a left edge at -0.5 and a padding
    // of 10 start the quad at -0.4.
    const Vector2 min = sprite.LocalBounds().Min().XY() + sprite.Padding.XY() / sprite.PixelsPerUnit;
    const Vector2 max = min + sprite.Area.Size() / sprite.PixelsPerUnit;
    const Vector2 mirror(FlipX ? -1.0f : 1.0f, FlipY ? -1.0f : 1.0f);
    return {Vector2::Scale(min, mirror), Vector2::Scale(max, mirror), sprite.OuterUv(), Tint};
}

const Mesh* SpriteRenderer::MeshFor(const Camera&)
{
    if (!ShownSprite) {
        return nullptr;
    }
    if (const Quad quad = CurrentQuad(); !m_Mesh || quad != m_Built) {
        m_Built = quad;
        m_Mesh = MakeQuad(quad.Min, quad.Max, quad.Uv);
        m_Mesh->SetColors(std::vector(m_Mesh->Vertices().size(), quad.Tint));
    }
    return m_Mesh.Get();
}

Bounds SpriteRenderer::LocalBounds() const
{
    if (!ShownSprite) {
        return {};
    }
    const Quad quad = CurrentQuad();
    // Flipping can swap the corners: x from -1 to 3 becomes 1 to -3, so they are sorted first.
    return Bounds::FromMinMax(Vector3(Vector2::Min(quad.Min, quad.Max)), Vector3(Vector2::Max(quad.Min, quad.Max)));
}

Ptr<Material> SpriteRenderer::FallbackMaterial() const
{
    return Material::Default(Shader::kSprite);
}

Texture* SpriteRenderer::MainTexture() const
{
    return ShownSprite ? ShownSprite->Sheet.Get() : nullptr;
}

} // namespace engine
