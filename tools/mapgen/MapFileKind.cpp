#include "mapgen/MapFileKind.h"

#include "baker/Catalog.h"
#include "engine/assets/TextAsset.h"
#include "mapgen/SampleWorldMap.h"

#include <mutex>

namespace mapgen {
namespace {

/// Every file of a world comes from one generation, which the bake makes once per world.
const std::map<std::string, base::Bytes>& FilesOf(const SampleWorldOptions& options)
{
    static std::mutex lock;
    static std::map<std::pair<uint64_t, int32_t>, std::map<std::string, base::Bytes>> worlds;
    const std::lock_guard guard(lock);
    const auto key = std::pair(options.seed, options.scale);
    auto found = worlds.find(key);
    if (found == worlds.end()) {
        found = worlds.emplace(key, MakeSampleWorldFiles(options)).first;
    }
    return found->second;
}

engine::Data BakeMapFile(const baker::AssetEntry& entry, baker::BakeContext& /*context*/)
{
    const baker::Source& description = entry.Description;
    description.AllowOnly({"seed", "scale"});
    SampleWorldOptions options;
    if (description.Has("seed")) {
        options.seed = static_cast<uint64_t>(description["seed"].Integer());
    }
    if (description.Has("scale")) {
        options.scale = static_cast<int32_t>(description["scale"].Integer());
        if (options.scale < 1 || options.scale > 8) {
            description["scale"].Fail("a world's scale lies from 1 to 8");
        }
    }
    const std::map<std::string, base::Bytes>& files = FilesOf(options);
    const auto file = files.find(entry.Path);
    if (file == files.end()) {
        description.Fail("the sample world map has no file " + entry.Path);
    }
    return engine::Data::Map{{"Text", std::string(file->second.begin(), file->second.end())}};
}

} // namespace

baker::AssetKind MapFileKind()
{
    return {"mapfile", "", &typeid(engine::TextAsset), BakeMapFile};
}

} // namespace mapgen
