/*
 * Passes the resource calls of the core layer on to R and adds what R does not do itself: handing
 * results to callbacks and putting pictures into images. For images, a shared table holds the path
 * last asked for; each load writes it at the start and checks it at the end, and a picture that is
 * no longer wanted is given back to R.
 */
#include "assets/loading/ResourceMgrCore.h"

#include "assets/R.h"
#include "base/log/Log.h"
#include "base/object/Immortal.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/RawImage.h"

#include <unordered_map>

namespace QEL::AssetSystem {
namespace {

/// The path that each image with a load under way is to show in the end.
struct WantedPictures : std::unordered_map<Ref<Component>, std::string>
{};

/// Whether a finished load is still the image's latest, which then no longer waits.
bool TakeIfWanted(const Ref<Component>& image, const std::string& assetPath)
{
    WantedPictures& wanted = Immortal<WantedPictures>();
    const auto found = wanted.find(image);
    // If an image asks for A and then B, and A arrives first, the entry says B and A is refused.
    // If B arrives first it is shown and the entry erased, so A then finds nothing and is refused
    // too.
    if (found == wanted.end() || found->second != assetPath) {
        return false;
    }
    wanted.erase(found);
    // The image may have been destroyed during the load; its entry is gone by now, and the caller
    // gives the picture back.
    return static_cast<bool>(image);
}

// An empty path loads nothing but still takes the table entry, so it clears the image and
// overrules loads under way.
template <class Picture, class Target>
Task<> ShowPicture(Ref<Target> image, void (Target::*show)(Ptr<Picture>), std::string assetPath, bool asyncMode)
{
    if (!image) {
        co_return;
    }
    Immortal<WantedPictures>()[image] = assetPath;
    Ptr<Picture> picture;
    if (!assetPath.empty()) {
        picture = asyncMode ? co_await R::LoadAsync<Picture>(assetPath) : R::Load<Picture>(assetPath);
    }
    if (TakeIfWanted(image, assetPath)) {
        (*image.*show)(picture);
    } else if (picture) {
        // The load has counted a reference that no image will hold, so it is returned here.
        R::UnloadAsset(assetPath);
    }
}

// Task and callback are taken by value, so they live in the coroutine after the caller, which does
// not wait for it, has returned.
template <class T>
Task<> HandOver(Task<Ptr<T>> load, Action<Ptr<T>> callback)
{
    callback(co_await load);
}

} // namespace

void ResourceMgrCore::Install()
{
    ResourceMgr::Install(std::make_shared<ResourceMgrCore>());
    // Being static, the listener is added once, however often Install is called.
    [[maybe_unused]] static const CallbackId listener = SpriteAtlas::Requested().Add(&ResourceMgr::OnRequestAtlas);
    LogInfo("[ResourceMgr]: ResourceMgrCore installed (Runtime)!");
}

void ResourceMgrCore::OnRequestAtlas(const std::string& tag, Action<Ptr<SpriteAtlas>> callback)
{
    HandOver(R::LoadSpriteAtlasNoCacheAsync(tag), std::move(callback));
}

bool ResourceMgrCore::Exists(const std::string& assetPath)
{
    return R::AssetExist(assetPath);
}

Ptr<Object> ResourceMgrCore::LoadResource(const std::string& path, const std::type_info& type)
{
    return R::Load(path, type);
}

Task<Ptr<Object>> ResourceMgrCore::LoadResourceAsync(std::string path, const std::type_info* type)
{
    return R::LoadAsync(std::move(path), type);
}

void ResourceMgrCore::UnloadAsset(const std::string& path)
{
    R::UnloadAsset(path);
}

void ResourceMgrCore::LoadSprite(const std::string& assetPath, Action<Ptr<Sprite>> callback, bool asyncMode)
{
    if (asyncMode) {
        HandOver(R::LoadAsync<Sprite>(assetPath), std::move(callback));
    } else {
        callback(R::Load<Sprite>(assetPath));
    }
}

void ResourceMgrCore::LoadImage(const Ref<Image>& image, const std::string& assetPath, bool asyncMode)
{
    ShowPicture(image, &Image::SetSprite, assetPath, asyncMode);
}

void ResourceMgrCore::LoadImage(const Ref<RawImage>& image, const std::string& assetPath, bool asyncMode)
{
    ShowPicture(image, &RawImage::SetTexture, assetPath, asyncMode);
}

} // namespace QEL::AssetSystem
