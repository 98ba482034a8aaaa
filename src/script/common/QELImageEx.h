#pragma once

#include "base/object/Ptr.h"
#include "base/object/Ref.h"
#include "engine/render/Material.h"
#include "engine/ui/graphics/Graphic.h"
#include "script/Fwd.h"

/// The game's materials of the window images: grey, the two colour blends and the one drawn from both sides. Each is
/// made on first use and then shared. Main thread only.
namespace Q7::ScriptCore::QELImageEx {

/// Hands the game's materials to every image. Runs once, before the first scene.
void Init();

/// Throws when the grey shader is missing.
Ptr<Material> GreyMaterial();
Ptr<Material> UIMultiplyMat();
Ptr<Material> UIOverlayMat();
Ptr<Material> UICullOffMat();

/// Grey, or back to the default material of the windows.
void SetSpriteGrey(const Ref<Graphic>& image, bool isGrey);

} // namespace Q7::ScriptCore::QELImageEx
