#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

/// Shows a sprite in the world, flat in its node's xy plane and visible from both sides. Main thread only.
class SpriteRenderer : public Renderer
{
public:
    static void RegisterType();

    const Mesh* MeshFor(const Camera& camera) override;
    Bounds LocalBounds() const override;
    Ptr<Material> FallbackMaterial() const override;
    Texture* MainTexture() const override;

    Ptr<Sprite> ShownSprite;
    Color Tint = Color::White;
    /// Mirror it about its pivot.
    bool FlipX = false;
    bool FlipY = false;

private:
    bool MeshAtNode() const override { return true; }
    struct Quad
    {
        Vector2 Min;
        Vector2 Max;
        Vector4 Uv;
        Color32 Tint;

        bool operator==(const Quad&) const = default;
    };

    Quad CurrentQuad() const;

    Ptr<Mesh> m_Mesh;
    Quad m_Built;
};

} // namespace engine
