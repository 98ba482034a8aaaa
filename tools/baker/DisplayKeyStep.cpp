/*
 * Gathers the display keys of all claimed files into one synthetic asset, which is returned for
 * baking like a declared one. Each entry's names are looked up in the catalog and replaced by full
 * paths, so the assets that they mean must be declared before this step runs.
 */
#include "baker/DisplayKeyStep.h"

#include "baker/BakeOptions.h"
#include "base/text/Parse.h"
#include "engine/assets/Template.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <map>

namespace baker {
namespace {

constexpr const char* kClassName = "DisplayKeyMap";
constexpr const char* kMapPath = "Assets/Q7/Res/Config/DisplayKeyMap.asset";

/// Settles a name that a sprite and a model share. Any other asset may stand in, such as a texture for an image.
const std::type_info& UsualTypeOf(std::string_view kind)
{
    if (kind == "Other") {
        return typeid(Asset);
    }
    return kind == "Prefab" || kind == "Spine" ? typeid(Template) : typeid(Sprite);
}

const AssetEntry& FindAsset(const Source& name, std::string_view kind, const Catalog& assets)
{
    // The usual type goes first, so that a sprite and a model of one name do not clash. Only when
    // it finds nothing are all types searched, and then a miss is an error.
    const AssetEntry* usual = assets.Find(name, UsualTypeOf(kind));
    return usual ? *usual : assets.Get(name, typeid(Asset));
}

/// A bare name is an icon.
Source WithFullPaths(const Source& names, const Catalog& assets)
{
    Source::Map paths = names.IsMap() ? names.Entries() : Source::Map{{"Icon", names}};
    for (auto& [kind, name] : paths) {
        name = Source(name.Where(), FindAsset(name, kind, assets).Path, true);
    }
    return {names.Where(), std::move(paths)};
}

AssetKind KindOfTheMap()
{
    const std::vector<AssetKind> kinds = StandardKinds();
    const auto kind = std::ranges::find(kinds, kClassName, &AssetKind::Name);
    if (kind == kinds.end()) {
        throw std::logic_error("the content has display keys, but the class DisplayKeyMap is not registered");
    }
    return *kind;
}

} // namespace

std::vector<AssetEntry> DisplayKeyStep::DeclareAssets(StepContext& context)
{
    // Without such files the class need not be registered.
    if (context.Files.empty()) {
        return {};
    }
    // The returned entry points to this member, so the step must live as long as the entry is
    // used.
    m_Kind = KindOfTheMap();

    // Sorted by number, so the order of the files does not affect the output. Keys are compared as
    // parsed numbers, not as text.
    std::map<int, Source> byKey;
    ForEachEntry(context, [&](const Source::Entry& entry) {
        const std::optional<int> key = TryParse<int>(entry.Key);
        if (!key) {
            entry.Value.Fail("a display key is a whole number, not '" + entry.Key + "'");
        }
        // The paths are looked up even for a repeated key, so an unknown asset is reported before
        // the repetition.
        const auto [earlier, isNew] = byKey.emplace(*key, WithFullPaths(entry.Value, context.Assets));
        if (!isNew) {
            entry.Value.Fail("display key " + entry.Key + " is already declared at " +
                             earlier->second.Where().ToString());
        }
    });

    Source::Map entries;
    for (const auto& [key, paths] : byKey) {
        entries.push_back({std::to_string(key), paths});
    }
    // No pieces are left to resolve here, so one value serves as both the declared and the final
    // description.
    const Source description({}, Source::Map{{"Paths", Source({}, std::move(entries))}});
    return {{.Path = kMapPath,
             .Kind = &m_Kind,
             .Bundle = context.Options.BundleFolder + "/core.ab",
             .Declared = description,
             .Description = description}};
}

} // namespace baker
