#pragma once

#include "base/object/Ptr.h"
#include "engine/render/Texture2D.h"
#include "script/Fwd.h"

/// Pictures for reports. Main thread only.
namespace Q7::ScriptCore::TextureUtil {

/// The frame that was drawn last.
Ptr<Texture2D> ScreenShot();

/// Stretches the whole source over the new size.
Ptr<Texture2D> ScaleTexture(const Texture2D& source, int targetWidth, int targetHeight);

/// The blend of the four pixels around a point; whole coordinates hit one pixel exactly.
Color32 BilinearInterpolation(const Texture2D& source, float x, float y);

} // namespace Q7::ScriptCore::TextureUtil
