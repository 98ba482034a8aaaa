/*
 * Looks sprites up by name in a plain list, and keeps the one list of listeners for atlas
 * requests.
 */
#include "engine/assets/SpriteAtlas.h"

#include "base/object/Immortal.h"
#include "engine/render/Sprite.h"

#include <algorithm>

namespace engine {

CallbackList<std::string, SpriteAtlas::Supply>& SpriteAtlas::Requested()
{
    return Immortal<CallbackList<std::string, Supply>>();
}

Ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const
{
    const auto found =
        std::ranges::find_if(Sprites, [&](const auto& sprite) { return sprite && sprite->Name == name; });
    return found == Sprites.end() ? nullptr : *found;
}

} // namespace engine
