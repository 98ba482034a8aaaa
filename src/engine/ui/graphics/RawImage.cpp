/*
 * Shows a texture as one quad over the pixel-snapped rectangle. A new texture marks only the
 * material and a new UV rectangle only the vertices, because the quad does not depend on the
 * texture.
 */
#include "engine/ui/graphics/RawImage.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Texture.h"
#include "engine/ui/graphics/UiVertexBuffer.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {

void RawImage::RegisterType()
{
    Reflect<RawImage, MaskableGraphic>("RawImage")
        .Property("Texture", &RawImage::GetTexture, &RawImage::SetTexture)
        .Property("UvRect", &RawImage::UvRect, &RawImage::SetUvRect);
}

void RawImage::SetTexture(Ptr<Texture> texture)
{
    if (Assign(m_Texture, std::move(texture))) {
        SetMaterialDirty();
    }
}

void RawImage::SetUvRect(Rect uvRect)
{
    if (Assign(m_UvRect, uvRect)) {
        SetVerticesDirty();
    }
}

Ptr<Texture> RawImage::MainTexture() const
{
    return m_Texture ? m_Texture : MaskableGraphic::MainTexture();
}

void RawImage::SetNativeSize()
{
    // Uses the fallback texture where none was set. A texture 256 wide with a UV width of 0.5
    // gives a rectangle 128 wide.
    const Ptr<Texture> texture = MainTexture();
    GetRectTransform().SetFixedSize({Round(static_cast<float>(texture->Width()) * m_UvRect.width),
                                     Round(static_cast<float>(texture->Height()) * m_UvRect.height)});
}

void RawImage::FillMesh(UiVertexBuffer& buffer)
{
    const Rect area = PixelSnappedRect();
    buffer.AddQuad(area.Min(), area.Max(), GetColor(), m_UvRect.Min(), m_UvRect.Max());
}

} // namespace engine
