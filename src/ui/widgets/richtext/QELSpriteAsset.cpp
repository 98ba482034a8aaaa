/*
 * Supplies the texture of a sheet and the texture corners of its frames, taking explicit values
 * first and falling back on the packed sprites. Both fallbacks depend on the sprite's sheet: while
 * it is missing, the corners are all zero and the texture is null.
 */
#include "ui/widgets/richtext/QELSpriteAsset.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace QEL::UI {

std::array<Vector2, 4> SpriteInfor::Corners() const
{
    if (Uv.size() >= 4) {
        return {Uv[0], Uv[1], Uv[2], Uv[3]};
    }
    // The box is read as left, bottom, right, top. With (0.25, 0.5, 0.5, 1) the corners are (0.25,
    // 1), (0.5, 1), (0.5, 0.5) and (0.25, 0.5).
    const Vector4 box = Sprite && Sprite->Sheet ? Sprite->OuterUv() : Vector4::Zero;
    return {{{box.x, box.w}, {box.z, box.w}, {box.z, box.y}, {box.x, box.y}}};
}

void QELSpriteAsset::RegisterType()
{
    Reflect<SpriteInfor>("SpriteInfor").Field("Sprite", &SpriteInfor::Sprite).Field("Uv", &SpriteInfor::Uv);
    Reflect<SpriteInforGroup>("SpriteInforGroup")
        .Field("Tag", &SpriteInforGroup::Tag)
        .Field("ListSpriteInfor", &SpriteInforGroup::ListSpriteInfor)
        .Field("Size", &SpriteInforGroup::Size)
        .Field("Width", &SpriteInforGroup::Width)
        .Field("XOffset", &SpriteInforGroup::XOffset)
        .Field("YOffset", &SpriteInforGroup::YOffset);
    Reflect<QELSpriteAsset, Asset>("QELSpriteAsset")
        .Field("Id", &QELSpriteAsset::Id)
        .Field("IsStatic", &QELSpriteAsset::IsStatic)
        .Field("TexSource", &QELSpriteAsset::TexSource)
        .Field("ListSpriteGroup", &QELSpriteAsset::ListSpriteGroup);
}

Ptr<Texture> QELSpriteAsset::SheetTexture() const
{
    if (TexSource) {
        return TexSource;
    }
    for (const SpriteInforGroup& group : ListSpriteGroup) {
        // The first group whose first frame has a sprite decides, even if that sprite has no sheet
        // yet; a group without frames is passed over.
        if (!group.ListSpriteInfor.empty() && group.ListSpriteInfor.front().Sprite) {
            return group.ListSpriteInfor.front().Sprite->Sheet;
        }
    }
    return nullptr;
}

} // namespace QEL::UI
