/*
 * Turns the paths found in map data into ones the game's resource facade knows, then loads through
 * that facade. Most loaders try the "/Res/" form first and fall back to the given path, while text
 * streams try them the other way round. Existence checks fold doubled slashes, and templates are
 * held in a table so that repeated requests share one.
 */
#include "map/resource/MapResourceMgrImpl.h"

#include "base/text/Strings.h"
#include "core/resource/ResourceMgr.h"
#include "engine/assets/Template.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace QEL::Map {
namespace {

std::string PathHandle(std::string_view path)
{
    // "Assets//Map/a.bytes" becomes "Assets/Map/a.bytes".
    return Replace(path, "//", "/");
}

bool FacadeHas(std::string_view path)
{
    return ResourceMgr::Exists(PathHandle(path));
}

/// The text asset's path as it is or else in its "/Res/" form, whichever exists first.
std::optional<std::string> ChooseTextPath(const std::string& assetPath, std::string_view resources)
{
    if (FacadeHas(assetPath)) {
        return assetPath;
    }
    std::string alt = Replace(assetPath, resources, "/Res/");
    if (FacadeHas(alt)) {
        return alt;
    }
    return std::nullopt;
}

} // namespace

std::string MapResourceMgrImpl::ResPathOr(const std::string& path)
{
    std::string alt = Replace(path, "/Resources/", "/Res/");
    // When neither form exists the given path is returned, so the facade decides how a missing
    // asset is answered.
    return FacadeHas(alt) ? alt : path;
}

Ptr<Object> MapResourceMgrImpl::LoadResource(const std::string& path, const std::type_info& type)
{
    std::string alt = Replace(path, "/Resources/", "/Res/");
    return ResourceMgr::LoadResource(Exists(alt) ? alt : path, type);
}

Ref<Node> MapResourceMgrImpl::LoadGameObject(const std::string& path)
{
    return ResourceMgr::LoadGameObject(ResPathOr(path));
}

Ref<Node> MapResourceMgrImpl::LoadPrefab(const std::string& path)
{
    // The slot is made empty on first use and filled through this reference. The key is the path
    // as given, so two spellings of one asset get two entries.
    Ptr<Template>& shared = mPrefabs[path];
    // A template destroyed since it was cached is loaded again.
    if (!shared || shared->IsDestroyed()) {
        shared = ResourceMgr::LoadResource<Template>(ResPathOr(path));
    }
    if (!shared) {
        // Takes the empty slot out, so that failed paths do not pile up; `shared` dangles from
        // here on.
        mPrefabs.erase(path);
        return nullptr;
    }
    return shared->Root();
}

Ptr<Material> MapResourceMgrImpl::LoadMaterial(const std::string& path)
{
    return ResourceMgr::LoadMaterial(ResPathOr(path));
}

Ptr<Texture> MapResourceMgrImpl::LoadTexture(const std::string& path)
{
    return ResourceMgr::LoadResource<Texture>(ResPathOr(path));
}

std::optional<Bytes> MapResourceMgrImpl::LoadTextBytes(const std::string& assetPath, bool)
{
    const std::string p = PathHandle(assetPath);
    const std::string alt = Replace(p, "/Resources/", "/Res/");
    return ResourceMgr::LoadTextBytes(FacadeHas(alt) ? alt : p);
}

bool MapResourceMgrImpl::Exists(const std::string& assetPath)
{
    return FacadeHas(assetPath);
}

TextStream MapResourceMgrImpl::LoadTextStream(const std::string& assetPath, bool)
{
    // Without the closing slash, "/Resources/a" turns into "/Res//a"; `PathHandle` folds that to
    // "/Res/a" both in the check and before the load.
    const std::optional<std::string> chosen = ChooseTextPath(assetPath, "/Resources");
    if (!chosen) {
        return nullptr;
    }
    TextStream stream = ResourceMgr::LoadTextUnmanagedStream(PathHandle(*chosen));
    return stream && !stream->empty() ? stream : nullptr;
}

void MapResourceMgrImpl::LoadTextStreamAsync(const std::string& assetPath, Action<TextStream> onLoaded)
{
    const std::optional<std::string> chosen = ChooseTextPath(assetPath, "/Resources/");
    // A missing asset is answered with none: without a call, a caller that waits for it waited for good.
    onLoaded(chosen ? LoadTextStream(PathHandle(*chosen), false) : nullptr);
}

} // namespace QEL::Map
