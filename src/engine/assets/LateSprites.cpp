#include "engine/assets/LateSprites.h"

#include "base/log/Log.h"
#include "base/object/Immortal.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/reflect/Clone.h"
#include "engine/reflect/Cloner.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <unordered_map>

namespace engine {

namespace {

/// Whoever answers a request lets go of the atlas at once, and its bundle may then be unloaded with all that it has
/// loaded. So the stand-ins share a copy of its texture.
Ptr<Texture> KeptCopyOf(const Ptr<Texture>& sheet)
{
    static auto& copies = *new std::unordered_map<Ref<Texture>, Ref<Texture>>;
    std::erase_if(copies, [](const auto& entry) { return !entry.first || !entry.second; });
    Ref<Texture>& known = copies[sheet];
    Ptr<Texture> copy = known ? Ptr<Texture>(known) : Clone(*sheet);
    known = copy;
    return copy;
}

void TakeLookFrom(const Ptr<SpriteAtlas>& atlas, Sprite& standIn)
{
    const Ptr<Sprite> packed = atlas ? atlas->GetSprite(standIn.Name) : nullptr;
    if (!packed || !packed->Sheet) {
        LogWarning("no atlas was supplied for the sprite " + standIn.Name);
        return;
    }
    Cloner().CopyFields(*packed, standIn);
    standIn.Sheet = KeptCopyOf(packed->Sheet);
    LateSpriteArrived().Invoke(standIn);
}

} // namespace

Ptr<Sprite> RequestLateSprite(const std::string& atlasPath, const std::string& name)
{
    Ptr<Sprite> standIn = New<Sprite>();
    standIn->Name = name;
    const auto supply = [sprite = standIn.Get()](const Ptr<SpriteAtlas>& atlas) { TakeLookFrom(atlas, *sprite); };
    SpriteAtlas::Requested().Invoke(atlasPath, SpriteAtlas::Supply(standIn, supply));
    return standIn;
}

CallbackList<const Sprite&>& LateSpriteArrived()
{
    return Immortal<CallbackList<const Sprite&>>();
}

} // namespace engine
