#pragma once

#include "base/math/Vector2.h"
#include "core/Fwd.h"
#include "engine/assets/Asset.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Sprite;
class Texture;
} // namespace engine

namespace QEL::UI {

/// One frame of a picture that texts can show.
struct SpriteInfor
{
    /// Top left, top right, bottom right, bottom left: `Uv` if it has all four, else the corners of `Sprite`.
    std::array<Vector2, 4> Corners() const;

    Ptr<engine::Sprite> Sprite;
    std::vector<Vector2> Uv;
};

/// A picture that texts can show. Only its first frame is drawn.
struct SpriteInforGroup
{
    /// Its name in tags.
    std::string Tag;
    std::vector<SpriteInfor> ListSpriteInfor;
    /// Its height in the text's units, and its width as a multiple of that.
    float Size = 24;
    float Width = 1;
    /// A shift of the drawn picture, which is multiplied by `Width`.
    float XOffset = 0;
    float YOffset = 0;
};

/// A sheet of pictures for rich texts, all in one texture. Main thread only.
class QELSpriteAsset : public Asset
{
public:
    static void RegisterType();

    /// `TexSource`, else the atlas that the frames' sprites were packed into.
    Ptr<Texture> SheetTexture() const;

    /// The number by which tags name the sheet.
    int Id = 0;
    bool IsStatic = false;
    Ptr<Texture> TexSource;
    std::vector<SpriteInforGroup> ListSpriteGroup;
};

} // namespace QEL::UI
