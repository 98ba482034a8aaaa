/*
 * Builds one bundle file from its assets. Assets outside an atlas are baked at once through their
 * kind; the others are gathered by atlas, then packed into a sheet and added as texture, sprites
 * and atlas. The imports come last, from what the context noted during baking. A bundle with any
 * error is not returned, but the errors of its assets are all collected first.
 */
#include "baker/BundleBuilder.h"

#include "baker/AssetKind.h"
#include "baker/BakeContext.h"
#include "baker/Catalog.h"
#include "baker/ErrorList.h"
#include "baker/convert/Pictures.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/reflect/DataWriter.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "painter/Sheet.h"

#include <map>

namespace baker {

namespace {

// The three lists run in parallel: one index stands for the same sprite in each.
struct AtlasContent
{
    std::vector<const AssetEntry*> Entries;
    std::vector<Ptr<Sprite>> Sprites;
    std::vector<painter::Picture> Pictures;

    void Add(const AssetEntry& entry)
    {
        // Painting or making the sprite may throw and leave the lists uneven. BuildBundle then
        // packs no atlas, so the uneven lists are never read.
        Pictures.push_back(PaintPicture(entry.Description));
        Sprites.push_back(MakeSprite(entry.Description));
        Entries.push_back(&entry);
    }
};

void AddAsset(BundleFile& file, const std::string& path, const std::type_info& type, const Data& fields)
{
    file.Assets.emplace_back(path, TypeRegistry::Get(type).Name, fields);
}

/// The sheet, each sprite and the atlas are assets of their own, so that a template loads only the sprites it shows.
void AddAtlas(BundleFile& file, const std::string& path, const AtlasContent& content)
{
    const std::optional<painter::Sheet> sheet = painter::PackSheet(content.Pictures);
    if (!sheet) {
        // There is at least one entry here, since an atlas comes into being only with its first
        // sprite. The error is reported where the last one is declared.
        content.Entries.back()->Declared.Fail("the sprites do not fit into " + path + "; start another 'atlas'");
    }
    const std::string sheetPath = path + ".png";
    AddAsset(file, sheetPath, typeid(Texture2D), WriteFields(*MakeTexture(sheet->Pixels, Source())));

    Data::List spritePaths;
    for (std::size_t i = 0; i < content.Sprites.size(); ++i) {
        content.Sprites[i]->Area = sheet->Areas[i];
        content.Sprites[i]->Packed = true;
        Data fields = WriteFields(*content.Sprites[i]);
        // The sheet is an asset of its own, so the sprite's stored field gets its path, not the
        // texture itself.
        fields.Set("Sheet", sheetPath);
        AddAsset(file, content.Entries[i]->Path, typeid(Sprite), fields);
        spritePaths.emplace_back(content.Entries[i]->Path);
    }
    AddAsset(file, path, typeid(SpriteAtlas), Data::Map{{"Sprites", std::move(spritePaths)}});
}

} // namespace

std::optional<BundleFile> BuildBundle(const std::string& name, const std::vector<const AssetEntry*>& assets,
                                      BakeContext& context, ErrorList& errors)
{
    BundleFile file{name};
    std::map<std::string, AtlasContent> atlases;
    bool sound = true;
    for (const AssetEntry* entry : assets) {
        // With &= the attempt is made for every asset, even after a failure, so that one bake
        // reports all their mistakes. The && below does the opposite: after a failure no further
        // atlas is packed.
        sound &= errors.Attempt(*entry, [&] {
            if (entry->Atlas.empty()) {
                AddAsset(file, entry->Path, *entry->Kind->Type, entry->Kind->Bake(*entry, context));
            } else {
                atlases[entry->Atlas].Add(*entry);
            }
        });
    }
    for (const auto& [path, content] : atlases) {
        sound = sound && errors.Attempt([&] { AddAtlas(file, path, content); });
    }
    // Must follow the loop above, because baking the assets is what fills this list. Assets of the
    // same bundle need no import.
    for (const auto& [path, entry] : context.Referred()) {
        if (entry->Bundle != name) {
            file.Imports.push_back({path, entry->Bundle, entry->Atlas});
        }
    }
    return sound ? std::optional(std::move(file)) : std::nullopt;
}

} // namespace baker
