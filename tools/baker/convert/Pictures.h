#pragma once

#include "baker/source/Source.h"
#include "base/object/Ptr.h"
#include "painter/Picture.h"

namespace engine {
class Sprite;
class Texture2D;
} // namespace engine

namespace baker {

/// Paints what a `sprite` or `texture` describes.
painter::Picture PaintPicture(const Source& description);

/// `settings` gives wrap and filter, and may be null.
Ptr<Texture2D> MakeTexture(const painter::Picture& picture, const Source& settings);

/// A sprite with the border, pivot and scale of its description, but as yet without pixels.
Ptr<Sprite> MakeSprite(const Source& description);

} // namespace baker
