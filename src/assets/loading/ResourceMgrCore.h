#pragma once

#include "assets/Fwd.h"
#include "core/resource/IResourceMgr.h"

namespace QEL::AssetSystem {

/// Serves `ResourceMgr` from `R`. Of several loads into one image, the one that was asked for last wins.
class ResourceMgrCore final : public IResourceMgr
{
public:
    /// Puts one behind `ResourceMgr`.
    static void Install();

    void OnRequestAtlas(const std::string& tag, Action<Ptr<SpriteAtlas>> callback) override;
    bool Exists(const std::string& assetPath) override;
    Ptr<Object> LoadResource(const std::string& path, const std::type_info& type) override;
    Task<Ptr<Object>> LoadResourceAsync(std::string path, const std::type_info* type) override;
    void UnloadAsset(const std::string& path) override;
    void LoadSprite(const std::string& assetPath, Action<Ptr<Sprite>> callback, bool asyncMode) override;
    void LoadImage(const Ref<Image>& image, const std::string& assetPath, bool asyncMode) override;
    void LoadImage(const Ref<RawImage>& image, const std::string& assetPath, bool asyncMode) override;
};

} // namespace QEL::AssetSystem
