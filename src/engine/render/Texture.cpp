/*
 * Registers the sampling enums and the fields that textures have in common, under their names for
 * reflection.
 */
#include "engine/render/Texture.h"

#include "engine/reflect/Reflect.h"

namespace engine {

void Texture::RegisterType()
{
    ReflectEnum<FilterMode>(
        "FilterMode",
        {{"Point", FilterMode::Point}, {"Bilinear", FilterMode::Bilinear}, {"Trilinear", FilterMode::Trilinear}});
    ReflectEnum<TextureWrap>(
        "TextureWrap",
        {{"Repeat", TextureWrap::Repeat}, {"Clamp", TextureWrap::Clamp}, {"Mirror", TextureWrap::Mirror}});
    // Width and height can be set through reflection without a subclass's resizing, so Texture2D
    // checks them against its pixels in OnLoaded.
    Reflect<Texture, Asset>("Texture")
        .Field("Width", &Texture::m_Width)
        .Field("Height", &Texture::m_Height)
        .Field("Filter", &Texture::Filter)
        .Field("Wrap", &Texture::Wrap);
}

} // namespace engine
