#pragma once

#include "core/resource/IResourceMgr.h"

#include <map>
#include <string>

namespace test {

/// A resource loader over objects that the test has made, for tests below the asset system or apart from it.
class MemoryResources : public QEL::IResourceMgr
{
public:
    /// A `Node` outside every scene serves as a template.
    void Add(const std::string& path, base::Ptr<base::Object> asset) { m_Assets[path] = std::move(asset); }

    /// Loads of a shared asset, less its unloads.
    int References(const std::string& path) { return m_References[path]; }

    void OnRequestAtlas(const std::string& tag, base::Action<base::Ptr<engine::SpriteAtlas>> callback) override;
    bool Exists(const std::string& assetPath) override { return m_Assets.contains(assetPath); }
    base::Ptr<base::Object> LoadResource(const std::string& path, const std::type_info& type) override;
    engine::Task<base::Ptr<base::Object>> LoadResourceAsync(std::string path, const std::type_info* type) override;
    void UnloadAsset(const std::string& path) override { --m_References[path]; }

    // These three finish inside the call, whatever the mode.
    void LoadSprite(const std::string& assetPath, base::Action<base::Ptr<engine::Sprite>> callback, bool) override;
    void LoadImage(const base::Ref<engine::Image>& image, const std::string& assetPath, bool) override;
    void LoadImage(const base::Ref<engine::RawImage>& image, const std::string& assetPath, bool) override;

private:
    template <class T>
    base::Ptr<T> LoadShared(const std::string& path);

    std::map<std::string, base::Ptr<base::Object>> m_Assets;
    std::map<std::string, int> m_References;
};

} // namespace test
