#pragma once

#include "map/resource/IMapResourceMgr.h"

namespace QEL::Map {

/// The map engine's one door to assets: each call goes unchanged to the installed `IMapResourceMgr`.
/// Without one, nothing exists and nothing loads. Main thread, but for text streams.
class MapModuleResourceMgr
{
public:
    static void SetResourceManagerImpl(std::shared_ptr<IMapResourceMgr> mgr);
    static std::shared_ptr<IMapResourceMgr> resourceManagerImpl();

    template <class T>
    static Ptr<T> LoadResource(const std::string& path)
    {
        return LoadResource(path, typeid(T)).template As<T>();
    }

    static Ptr<Object> LoadResource(const std::string& path, const std::type_info& type);
    static Ref<Node> LoadGameObject(const std::string& path);
    static Ref<Node> LoadPrefab(const std::string& path);
    static Ptr<Material> LoadMaterial(const std::string& path);
    static std::optional<Bytes> LoadTextBytes(const std::string& assetPath, bool unloadTextAsset);
    static bool Exists(const std::string& assetPath);
    static TextStream LoadTextStream(const std::string& assetPath, bool unloadTextAsset);
    static void LoadTextStreamAsync(const std::string& assetPath, Action<TextStream> onLoaded);
};

} // namespace QEL::Map
