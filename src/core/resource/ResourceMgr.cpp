#include "core/resource/ResourceMgr.h"

#include "base/object/Immortal.h"
#include "core/log/D.h"
#include "engine/assets/TextAsset.h"
#include "engine/render/Material.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Wait.h"

namespace QEL {
namespace {

/// Stands in until the asset system is up.
class NoResources final : public IResourceMgr
{
public:
    void OnRequestAtlas(const std::string& tag, Action<Ptr<SpriteAtlas>> callback) override
    {
        Report(tag);
        // The callback runs even here, so the requester hears that no atlas will come.
        callback(nullptr);
    }

    bool Exists(const std::string&) override { return false; }

    Ptr<Object> LoadResource(const std::string& path, const std::type_info&) override
    {
        Report(path);
        return nullptr;
    }

    // Both arguments are read after the wait, so the path is held by value. The type can be a
    // pointer because a typeid object lasts as long as the program.
    Task<Ptr<Object>> LoadResourceAsync(std::string path, const std::type_info* type) override
    {
        co_await NextFrame();
        co_return LoadResource(path, *type);
    }

    void UnloadAsset(const std::string&) override {}

    void LoadSprite(const std::string& assetPath, Action<Ptr<Sprite>> callback, bool) override
    {
        Report(assetPath);
        callback(nullptr);
    }

    void LoadImage(const Ref<Image>&, const std::string& assetPath, bool) override { Report(assetPath); }
    void LoadImage(const Ref<RawImage>&, const std::string& assetPath, bool) override { Report(assetPath); }

private:
    static void Report(const std::string& path) { D::Error("no resource loader is installed to load {0}", path); }
};

std::shared_ptr<IResourceMgr>& Installed()
{
    return Immortal<std::shared_ptr<IResourceMgr>>();
}

} // namespace

void ResourceMgr::Install(std::shared_ptr<IResourceMgr> core)
{
    Installed() = std::move(core);
}

IResourceMgr& ResourceMgr::Core()
{
    return Installed() ? *Installed() : Immortal<NoResources>();
}

bool ResourceMgr::Exists(const std::string& assetPath)
{
    return Core().Exists(assetPath);
}

Ref<Node> ResourceMgr::LoadGameObject(const std::string& assetPath)
{
    return LoadResource<Node>(assetPath);
}

Task<Ref<Node>> ResourceMgr::LoadGameObjectAsync(std::string assetPath)
{
    return LoadResourceAsync<Node>(std::move(assetPath));
}

Ptr<Material> ResourceMgr::LoadMaterial(const std::string& assetPath)
{
    return LoadResource<Material>(assetPath);
}

// No value means that the asset is missing. An empty text still has a span, so it gives an empty
// string. The copy is finished before content goes and releases the asset.
std::optional<std::string> ResourceMgr::LoadText(const std::string& assetPath)
{
    const auto content = LoadTextUnmanagedStream(assetPath);
    return content ? std::optional(ToText(*content)) : std::nullopt;
}

std::optional<Bytes> ResourceMgr::LoadTextBytes(const std::string& assetPath)
{
    const auto content = LoadTextUnmanagedStream(assetPath);
    return content ? std::optional(Bytes(content->begin(), content->end())) : std::nullopt;
}

std::shared_ptr<const ByteSpan> ResourceMgr::LoadTextUnmanagedStream(const std::string& assetPath)
{
    const Ptr<TextAsset> asset = LoadResource<TextAsset>(assetPath);
    if (!asset) {
        return nullptr;
    }
    // The captured asset keeps alive the text that the span points into. This runs wherever the
    // last pointer is dropped, so that has to be on the main thread too.
    const auto release = [asset, assetPath](const ByteSpan* content) {
        delete content;
        UnloadAsset(assetPath);
    };
    return {new ByteSpan(AsBytes(asset->Text)), release};
}

void ResourceMgr::LoadSprite(const std::string& assetPath, Action<Ptr<Sprite>> callback, bool asyncMode)
{
    Core().LoadSprite(assetPath, std::move(callback), asyncMode);
}

void ResourceMgr::LoadImage(const Ref<Image>& image, const std::string& assetPath, bool asyncMode)
{
    Core().LoadImage(image, assetPath, asyncMode);
}

void ResourceMgr::LoadImage(const Ref<RawImage>& image, const std::string& assetPath, bool asyncMode)
{
    Core().LoadImage(image, assetPath, asyncMode);
}

void ResourceMgr::OnRequestAtlas(const std::string& tag, Action<Ptr<SpriteAtlas>> callback)
{
    Core().OnRequestAtlas(tag, std::move(callback));
}

void ResourceMgr::Unload(const Ref<Node>& instance)
{
    if (instance) {
        // Switched off first, so the node is inactive already by the time its destruction takes
        // effect.
        instance->SetActive(false);
        Destroy(instance);
    }
}

void ResourceMgr::UnloadAsset(const std::string& path)
{
    Core().UnloadAsset(path);
}

} // namespace QEL
