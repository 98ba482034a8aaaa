/*
 * Flattens baked bundles into one list of assets and gives helpers for walking decoded field data.
 * ReadBakedAssets takes the built-in bundle first, then the files of the bundles folder, and
 * appends the entries of each to the same list. ForEachStoredObject and TextAt work on such data
 * and test a value's kind before they read it as that kind.
 */
#include "namecheck/BakedAssets.h"

#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "engine/assets/BundleFile.h"

#include <set>

namespace namecheck {

using engine::Data;

namespace {

/// The kinds whose fields hold no name that is looked up.
bool IsPlainMedia(const std::string& type)
{
    static const std::set<std::string, std::less<>> kPlain{"Texture", "Texture2D", "Sprite",       "Mesh",
                                                           "Font",    "Picture",   "ShaderSource", "SpriteAtlas"};
    return kPlain.contains(type);
}

void ReadBundle(const std::string& file, std::vector<BakedAsset>& assets)
{
    const engine::BundleFile bundle = engine::BundleFile::Decode(base::File::ReadBytes(file));
    for (const engine::BundleFile::Entry& entry : bundle.Assets) {
        // Fields() is called only for the kinds that may hold names; a picture or a mesh gets an
        // empty Data instead.
        assets.push_back({.Bundle = bundle.Name,
                          .Path = entry.Path,
                          .Type = entry.Type,
                          .Fields = IsPlainMedia(entry.Type) ? Data() : entry.Fields()});
    }
}

} // namespace

std::vector<BakedAsset> ReadBakedAssets(const std::string& contentFolder)
{
    const std::string builtIn = base::Path::Combine(contentFolder, engine::BundleFile::kBuiltInName);
    const std::string bundles = base::Path::Combine(contentFolder, "bundles");
    // The folder is required and is checked before anything is read, whereas a missing built-in
    // bundle is passed over.
    if (!base::Directory::Exists(bundles)) {
        throw base::IoError(contentFolder + ": no baked content here; run ./dev build content");
    }
    std::vector<BakedAsset> assets;
    if (base::File::Exists(builtIn)) {
        ReadBundle(builtIn, assets);
    }
    for (const std::string& file : base::Directory::GetFiles(bundles, "*.ab")) {
        ReadBundle(file, assets);
    }
    return assets;
}

void ForEachStoredObject(const Data& data,
                         const std::function<void(const std::string& type, const Data& fields)>& visit)
{
    if (data.GetKind() == Data::Kind::Map) {
        for (const auto& [key, value] : data.AsMap()) {
            ForEachStoredObject(value, visit);
        }
        return;
    }
    if (data.GetKind() != Data::Kind::List) {
        return;
    }
    const Data::List& list = data.AsList();
    if (list.size() == 2 && list[0].GetKind() == Data::Kind::Text && list[1].GetKind() == Data::Kind::Map) {
        visit(list[0].AsText(), list[1]);
    }
    // The walk goes on into an object already visited: ["Panel", {"child": ["Button", {}]}] gives
    // Panel, then Button.
    for (const Data& element : list) {
        ForEachStoredObject(element, visit);
    }
}

std::string TextAt(const Data& map, std::string_view key)
{
    const Data* found = map.GetKind() == Data::Kind::Map ? map.Find(key) : nullptr;
    return found && found->GetKind() == Data::Kind::Text ? found->AsText() : std::string();
}

} // namespace namecheck
