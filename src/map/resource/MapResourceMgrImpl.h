#pragma once

#include "map/resource/IMapResourceMgr.h"

#include <unordered_map>

namespace engine {
class Template;
class Texture;
} // namespace engine

namespace QEL::Map {

/// The map engine's assets from the game's resource facade. Map data may name a "/Resources/" folder that the game
/// keeps as "/Res/": that form is taken where it exists. Main thread, but for text streams.
class MapResourceMgrImpl : public IMapResourceMgr
{
public:
    Ptr<Object> LoadResource(const std::string& path, const std::type_info& type) override;
    Ref<Node> LoadGameObject(const std::string& path) override;
    /// One template per path, kept loaded for the life of this service.
    Ref<Node> LoadPrefab(const std::string& path) override;
    Ptr<Material> LoadMaterial(const std::string& path) override;
    /// The flag is not needed: the facade gives the asset back once its bytes are copied.
    std::optional<Bytes> LoadTextBytes(const std::string& assetPath, bool unloadTextAsset) override;
    bool Exists(const std::string& assetPath) override;
    /// The given path wins over its "/Res/" form here. The asset is given back when the stream goes.
    TextStream LoadTextStream(const std::string& assetPath, bool unloadTextAsset = true) override;
    /// Calls back at once, on the calling thread.
    void LoadTextStreamAsync(const std::string& assetPath, Action<TextStream> onLoaded) override;
    Ptr<Texture> LoadTexture(const std::string& path);

private:
    /// The "/Res/" form when the facade has it, else the path as given.
    static std::string ResPathOr(const std::string& path);

    std::unordered_map<std::string, Ptr<Template>> mPrefabs;
};

} // namespace QEL::Map
