#pragma once

#include "base/object/CallbackList.h"
#include "base/object/Ptr.h"
#include "engine/Fwd.h"

#include <string>

namespace engine {

class Sprite;

/// A stand-in for a sprite whose atlas is in no open bundle. It raises `SpriteAtlas::Requested`, and takes on the
/// sprite's look once that is answered.
Ptr<Sprite> RequestLateSprite(const std::string& atlasPath, const std::string& name);

/// Raised with a stand-in that has just taken on its look, for those who built a mesh from it before.
CallbackList<const Sprite&>& LateSpriteArrived();

} // namespace engine
