#include "ui/widgets/richtext/QELSpriteGraphic.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Texture.h"
#include "engine/ui/graphics/UiVertexBuffer.h"
#include "ui/widgets/richtext/QELSpriteAsset.h"

namespace QEL::UI {

void QELSpriteGraphic::RegisterType()
{
    Reflect<QELSpriteGraphic, MaskableGraphic>("QELSpriteGraphic")
        .Field("SpriteAsset", &QELSpriteGraphic::MQELSpriteAsset);
}

void QELSpriteGraphic::SetMeshInfo(MeshInfo quads)
{
    m_MeshInfo = std::move(quads);
    // The texts hand their sprites in while their own meshes are built, after this graphic may have been rebuilt in
    // the same pass; unmarked, it would draw the sprites where they stood until the next change.
    SetVerticesDirty();
}

Ptr<Texture> QELSpriteGraphic::MainTexture() const
{
    // A sheet baked from sprites, as the emoji sheet is, has no texture of its own: white would draw blank squares.
    const Ptr<Texture> sheet = MQELSpriteAsset ? MQELSpriteAsset->SheetTexture() : nullptr;
    return sheet ? sheet : MaskableGraphic::MainTexture();
}

void QELSpriteGraphic::FillMesh(UiVertexBuffer& buffer)
{
    for (const std::array<UiVertex, 4>& quad : m_MeshInfo) {
        buffer.AddQuad(quad);
    }
}

} // namespace QEL::UI
