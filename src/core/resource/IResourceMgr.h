#pragma once

#include "base/object/Callback.h"
#include "core/Fwd.h"
#include "engine/tasks/Task.h"

#include <string>
#include <typeinfo>

namespace engine {
class Image;
class RawImage;
class Sprite;
class SpriteAtlas;
} // namespace engine

namespace QEL {

/// The loader behind `ResourceMgr`, which the asset system installs. Main thread only.
class IResourceMgr
{
public:
    virtual ~IResourceMgr() = default;

    virtual void OnRequestAtlas(const std::string& tag, Action<Ptr<SpriteAtlas>> callback) = 0;
    virtual bool Exists(const std::string& assetPath) = 0;

    /// For the type `Node`, a new instance of the template at the path. For an asset class, the shared asset, with one
    /// reference counted for the caller. Empty, after a logged error, if there is none.
    virtual Ptr<Object> LoadResource(const std::string& path, const std::type_info& type) = 0;

    /// The same, starting no earlier than the next frame.
    virtual Task<Ptr<Object>> LoadResourceAsync(std::string path, const std::type_info* type) = 0;

    /// Gives back one reference to a shared asset.
    virtual void UnloadAsset(const std::string& path) = 0;

    virtual void LoadSprite(const std::string& assetPath, Action<Ptr<Sprite>> callback, bool asyncMode) = 0;
    virtual void LoadImage(const Ref<Image>& image, const std::string& assetPath, bool asyncMode) = 0;
    virtual void LoadImage(const Ref<RawImage>& image, const std::string& assetPath, bool asyncMode) = 0;
};

} // namespace QEL
