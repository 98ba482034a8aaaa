#pragma once

#include "base/object/CallbackList.h"
#include "base/object/Ptr.h"
#include "engine/assets/Asset.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Sprite;

/// Sprites that share one texture. Main thread only.
class SpriteAtlas : public Asset
{
public:
    using Supply = Action<Ptr<SpriteAtlas>>;

    /// Raised with an atlas's asset path when a loading asset needs one of its sprites while its bundle is not open.
    /// The listener supplies the atlas, now or later, and need not keep it.
    static CallbackList<std::string, Supply>& Requested();

    /// Empty for an unknown name.
    Ptr<Sprite> GetSprite(std::string_view name) const;

    std::vector<Ptr<Sprite>> Sprites;
};

} // namespace engine
