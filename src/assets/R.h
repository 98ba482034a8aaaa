#pragma once

#include "assets/AssetLoadType.h"
#include "assets/Fwd.h"
#include "base/bytes/Bytes.h"
#include "core/resource/ResourceMgr.h"
#include "engine/tasks/Task.h"

#include <optional>
#include <string>
#include <typeinfo>

namespace base {
class Json;
}

namespace QEL::AssetSystem {

/// Hands out the game's resources by path, from packaged or downloaded bundles. Main thread, but for `LoadBytes`.
///
/// `Load<Node>` gives a new instance of a template, which keeps the template loaded until it is destroyed. Any other
/// type gives the shared asset and counts one reference, to be given back by `UnloadAsset` with the same path text.
/// An asset that is missing, or of another type, is a logged error and an empty result.
class R
{
public:
    template <class T>
    using Loaded = ResourceMgr::Loaded<T>;

    /// Builds the asset table for the current resource version and starts the loaders.
    static Task<> Init();
    /// Moves over to the current resource version, after a patch has changed it.
    static Task<> Reload();
    static void DeInit();
    /// Ends as the process does: `DeInit`, and the start and the configuration are forgotten. For tests that stand
    /// for a new process.
    static void Reset();
    /// True from the end of the first `Init` on.
    static bool IsInited();

    /// Throws when the built-in configuration is missing or is no JSON.
    static const AssetSystemConfig& Cfg();
    static AssetLoadType LoadType() { return AssetLoadType::RemoteAB; }
    static IAssetPatcher& AssetPatcher();
    /// Empty while the device has only what was packaged.
    static std::string ResVersionFromFile();
    /// Takes the place of an earlier loader of the type.
    static void Register(AssetType type, Ptr<IAssetLoader> loader);

    static bool AssetExist(const std::string& assetPath);

    template <class T>
    static Loaded<T> Load(const std::string& assetPath)
    {
        return Load(assetPath, typeid(T)).template As<T>();
    }

    /// Never ends inside the call.
    template <class T>
    static Task<Loaded<T>> LoadAsync(std::string assetPath)
    {
        const Ptr<Object> loaded = co_await LoadAsync(std::move(assetPath), &typeid(T));
        co_return loaded.As<T>();
    }

    static Ptr<Object> Load(const std::string& assetPath, const std::type_info& type);
    static Task<Ptr<Object>> LoadAsync(std::string assetPath, const std::type_info* type);

    /// A text asset, or else its packaged BSON form. Throws for a text that cannot be loaded or is no JSON.
    static std::optional<Json> LoadJson(const std::string& assetPath, bool rootValueIsArray = false);

    /// The file at that path, or else the packaged file of that name; never a patched one. It needs no `Init`.
    /// Throws `IoError` when there is neither.
    static Bytes LoadBytes(const std::string& assetPath);

    /// Waits for `Init`. The atlas is not counted.
    static Task<Ptr<SpriteAtlas>> LoadSpriteAtlasNoCacheAsync(std::string tag);

    /// A path without a count is ignored.
    static void UnloadAsset(const std::string& assetPath);
};

} // namespace QEL::AssetSystem

namespace QEL {

using AssetSystem::R;

} // namespace QEL
