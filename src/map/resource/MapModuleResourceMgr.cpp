/*
 * Forwards each asset call to one process-wide service, held in a single slot that
 * `SetResourceManagerImpl` fills. The slot is looked up anew on every call, so a newly installed
 * service answers from the next call on. While the slot is empty, a stand-by service answers that
 * nothing exists, which spares callers a check for a missing service.
 */
#include "map/resource/MapModuleResourceMgr.h"

#include "base/object/Immortal.h"
#include "engine/render/Material.h"
#include "engine/scene/Node.h"

namespace QEL::Map {
namespace {

/// Answers before the map module has installed a service: there are no assets.
class NoMapResources final : public IMapResourceMgr
{
public:
    Ptr<Object> LoadResource(const std::string&, const std::type_info&) override { return nullptr; }
    Ref<Node> LoadGameObject(const std::string&) override { return nullptr; }
    Ref<Node> LoadPrefab(const std::string&) override { return nullptr; }
    Ptr<Material> LoadMaterial(const std::string&) override { return nullptr; }
    std::optional<Bytes> LoadTextBytes(const std::string&, bool) override { return std::nullopt; }
    bool Exists(const std::string&) override { return false; }
    TextStream LoadTextStream(const std::string&, bool) override { return nullptr; }
    // Calls back before returning, so a caller that waits for the answer gets one even without a
    // service.
    void LoadTextStreamAsync(const std::string&, Action<TextStream> onLoaded) override { onLoaded(nullptr); }
};

std::shared_ptr<IMapResourceMgr>& Installed()
{
    return Immortal<std::shared_ptr<IMapResourceMgr>>();
}

IMapResourceMgr& Impl()
{
    // The reference holds no share of the service. Replacing the service during a call through it
    // is allowed only if someone else keeps the old one alive.
    return Installed() ? *Installed() : Immortal<NoMapResources>();
}

} // namespace

void MapModuleResourceMgr::SetResourceManagerImpl(std::shared_ptr<IMapResourceMgr> mgr)
{
    // Null is accepted and brings back the empty answers. The slot's share of the previous service
    // is dropped here.
    Installed() = std::move(mgr);
}

std::shared_ptr<IMapResourceMgr> MapModuleResourceMgr::resourceManagerImpl()
{
    // Gives null when none is installed, not the stand-by service.
    return Installed();
}

Ptr<Object> MapModuleResourceMgr::LoadResource(const std::string& path, const std::type_info& type)
{
    return Impl().LoadResource(path, type);
}

Ref<Node> MapModuleResourceMgr::LoadGameObject(const std::string& path)
{
    return Impl().LoadGameObject(path);
}

Ref<Node> MapModuleResourceMgr::LoadPrefab(const std::string& path)
{
    return Impl().LoadPrefab(path);
}

Ptr<Material> MapModuleResourceMgr::LoadMaterial(const std::string& path)
{
    return Impl().LoadMaterial(path);
}

std::optional<Bytes> MapModuleResourceMgr::LoadTextBytes(const std::string& assetPath, bool unloadTextAsset)
{
    return Impl().LoadTextBytes(assetPath, unloadTextAsset);
}

bool MapModuleResourceMgr::Exists(const std::string& assetPath)
{
    return Impl().Exists(assetPath);
}

TextStream MapModuleResourceMgr::LoadTextStream(const std::string& assetPath, bool unloadTextAsset)
{
    return Impl().LoadTextStream(assetPath, unloadTextAsset);
}

void MapModuleResourceMgr::LoadTextStreamAsync(const std::string& assetPath, Action<TextStream> onLoaded)
{
    // When the callback runs is up to the service; it may be before this call returns.
    Impl().LoadTextStreamAsync(assetPath, std::move(onLoaded));
}

} // namespace QEL::Map
