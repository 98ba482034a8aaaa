#pragma once

#include "base/bytes/Bytes.h"
#include "base/object/Callback.h"
#include "map/Fwd.h"

#include <memory>
#include <optional>
#include <string>
#include <typeinfo>

namespace engine {
class Material;
} // namespace engine

namespace QEL::Map {

/// The bytes of a text asset, readable for as long as a pointer to them lives. Empty for none.
using TextStream = std::shared_ptr<const ByteSpan>;

/// How the map engine loads its assets. The host installs one through `MapModule`; paths are asset paths with "/".
class IMapResourceMgr
{
public:
    virtual ~IMapResourceMgr() = default;

    /// The shared asset of that type, or none.
    virtual Ptr<Object> LoadResource(const std::string& path, const std::type_info& type) = 0;
    /// A new instance of the template at the path, or none.
    virtual Ref<Node> LoadGameObject(const std::string& path) = 0;
    /// The template itself, shared and outside every scene: it is read, never changed or placed. None when missing.
    virtual Ref<Node> LoadPrefab(const std::string& path) = 0;
    virtual Ptr<Material> LoadMaterial(const std::string& path) = 0;
    /// None when the asset cannot be loaded.
    virtual std::optional<Bytes> LoadTextBytes(const std::string& assetPath, bool unloadTextAsset) = 0;
    virtual bool Exists(const std::string& assetPath) = 0;
    /// None when the asset is missing or empty.
    virtual TextStream LoadTextStream(const std::string& assetPath, bool unloadTextAsset) = 0;
    /// Calls back with what `LoadTextStream` gives, none included.
    virtual void LoadTextStreamAsync(const std::string& assetPath, Action<TextStream> onLoaded) = 0;
};

} // namespace QEL::Map
