#pragma once

#include "base/bytes/Bytes.h"
#include "core/resource/IResourceMgr.h"

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace engine {
class Material;
} // namespace engine

namespace QEL {

/// Loads assets by path through the installed `IResourceMgr`; without one, nothing exists. Main thread only.
///
/// `LoadResource<Node>` gives a new instance of a template, whose destruction releases the template. Any other type
/// gives the shared asset, to be given back with `UnloadAsset`. A missing asset is a logged error and an empty result.
class ResourceMgr
{
public:
    /// The scene owns an instance, so the caller only observes it.
    template <class T>
    using Loaded = std::conditional_t<std::is_same_v<T, Node>, Ref<T>, Ptr<T>>;

    static void Install(std::shared_ptr<IResourceMgr> core);

    static bool Exists(const std::string& assetPath);

    template <class T>
    static Loaded<T> LoadResource(const std::string& path)
    {
        return Core().LoadResource(path, typeid(T)).template As<T>();
    }

    /// The same for a type known only at run time.
    static Ptr<Object> LoadResource(const std::string& path, const std::type_info& type)
    {
        return Core().LoadResource(path, type);
    }

    template <class T>
    static Task<Loaded<T>> LoadResourceAsync(std::string path)
    {
        const Ptr<Object> loaded = co_await Core().LoadResourceAsync(std::move(path), &typeid(T));
        co_return loaded.As<T>();
    }

    static Ref<Node> LoadGameObject(const std::string& assetPath);
    static Task<Ref<Node>> LoadGameObjectAsync(std::string assetPath);
    static Ref<Node> LoadPrefab(const std::string& assetPath) { return LoadGameObject(assetPath); }
    static Ptr<Material> LoadMaterial(const std::string& assetPath);

    /// Copies of a text asset's content; the asset itself is given back at once.
    static std::optional<std::string> LoadText(const std::string& assetPath);
    static std::optional<Bytes> LoadTextBytes(const std::string& assetPath);

    /// A text asset's content without a copy. The asset is given back when the last pointer to it goes.
    static std::shared_ptr<const ByteSpan> LoadTextUnmanagedStream(const std::string& assetPath);

    /// The callback gets none if the sprite is missing.
    static void LoadSprite(const std::string& assetPath, Action<Ptr<Sprite>> callback, bool asyncMode = true);

    /// An empty path, or a missing picture, clears the image.
    static void LoadImage(const Ref<Image>& image, const std::string& assetPath, bool asyncMode = true);
    static void LoadImage(const Ref<RawImage>& image, const std::string& assetPath, bool asyncMode = true);

    static void OnRequestAtlas(const std::string& tag, Action<Ptr<SpriteAtlas>> callback);

    /// Switches an instance off and destroys it.
    static void Unload(const Ref<Node>& instance);
    static void UnloadAsset(const std::string& path);

private:
    static IResourceMgr& Core();
};

} // namespace QEL
