/*
 * Serves loads out of a map of objects held in memory. The callback and image loads at the end go
 * through `LoadShared`, which casts what `LoadResource` finds, so they share its error for a
 * missing asset and its reference count. The asynchronous load takes the same way, one frame
 * later.
 */
#include "support/core/MemoryResources.h"

#include "base/log/Log.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/Template.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Wait.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/RawImage.h"

namespace test {

using namespace engine;

Ptr<Object> MemoryResources::LoadResource(const std::string& path, const std::type_info& type)
{
    if (!Exists(path)) {
        LogError("asset not exist: " + path);
        return nullptr;
    }
    // A node request gets a new copy on each load and leaves the count alone. For other types the
    // stored object itself is handed out and counted: two loads and one unload leave 1.
    if (type == typeid(Node)) {
        const Ptr<Object>& asset = m_Assets.at(path);
        if (const Ptr<Template> tree = asset.As<Template>()) {
            // A template without a tree instantiates to nothing, as the asset system's does.
            return tree->Root() ? Ptr<Object>(Instantiate(tree)) : nullptr;
        }
        return Instantiate(Ref(asset.As<Node>()));
    }
    ++m_References[path];
    return m_Assets.at(path);
}

Task<Ptr<Object>> MemoryResources::LoadResourceAsync(std::string path, const std::type_info* type)
{
    // The lookup follows the wait, so an asset added or replaced within that frame is the one
    // returned.
    co_await NextFrame();
    co_return LoadResource(path, *type);
}

template <class T>
Ptr<T> MemoryResources::LoadShared(const std::string& path)
{
    // An empty path gives null with no error logged and nothing counted, while an object of
    // another type is counted before the cast yields null.
    return path.empty() ? nullptr : LoadResource(path, typeid(T)).template As<T>();
}

void MemoryResources::OnRequestAtlas(const std::string& tag, Action<Ptr<SpriteAtlas>> callback)
{
    callback(LoadShared<SpriteAtlas>(tag));
}

void MemoryResources::LoadSprite(const std::string& assetPath, Action<Ptr<Sprite>> callback, bool)
{
    callback(LoadShared<Sprite>(assetPath));
}

void MemoryResources::LoadImage(const Ref<Image>& image, const std::string& assetPath, bool)
{
    if (image) {
        image->SetSprite(LoadShared<Sprite>(assetPath));
    }
}

void MemoryResources::LoadImage(const Ref<RawImage>& image, const std::string& assetPath, bool)
{
    if (image) {
        image->SetTexture(LoadShared<Texture>(assetPath));
    }
}

} // namespace test
