/*
 * Turns the description of one declared asset into the stored fields of its engine type.
 * StandardKinds ties each word used in the sources to an extension, a type and one of the bake
 * functions here, and the bundle builder later calls that function with an entry and a context.
 * Pictures and shapes are first built as engine objects and then written out field by field, while
 * node trees and plain assets are converted straight from the description.
 */
#include "baker/AssetKind.h"

#include "baker/BakeContext.h"
#include "baker/Catalog.h"
#include "baker/convert/FreeForm.h"
#include "baker/convert/NodeTree.h"
#include "baker/convert/Pictures.h"
#include "baker/convert/ValueConverter.h"
#include "baker/model/Shapes.h"
#include "engine/assets/SceneAsset.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/reflect/DataWriter.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace baker {

namespace {

Data BakeNodeTree(const AssetEntry& entry, BakeContext& context)
{
    // The `bundled` key is taken out first, so the converter never meets it among the node's own
    // keys.
    return ConvertNodeTree(entry.Name(), entry.Description.Without("bundled"), context);
}

Data BakeFields(const AssetEntry& entry, BakeContext& context)
{
    return ValueConverter(context).ConvertFields(TypeRegistry::Get(*entry.Kind->Type), entry.Description);
}

Data BakeText(const AssetEntry& entry, BakeContext& context)
{
    const Source& text = entry.Description;
    // A `json` key wins and its value is written out as JSON text. Otherwise the context supplies
    // the text, and notes the file if it had to read one.
    return Data::Map{{"Text", text.Has("json") ? ToJsonText(text["json"]) : context.TextOrFile(text)}};
}

Data BakeMesh(const AssetEntry& entry, BakeContext& /*context*/)
{
    return WriteFields(*BuildShapes(entry.Description));
}

Data BakeTexture(const AssetEntry& entry, BakeContext& /*context*/)
{
    return WriteFields(*MakeTexture(PaintPicture(entry.Description), entry.Description));
}

/// For a sprite outside any atlas; packed ones are baked together.
Data BakeSprite(const AssetEntry& entry, BakeContext& /*context*/)
{
    const Ptr<Texture2D> texture = MakeTexture(PaintPicture(entry.Description), entry.Description);
    const Ptr<Sprite> sprite = MakeSprite(entry.Description);
    sprite->Sheet = texture;
    // The sprite covers its whole texture: a picture of 64 by 32 pixels gives the area (0, 0, 64,
    // 32).
    sprite->Area = Rect(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
    return WriteFields(*sprite);
}

} // namespace

std::vector<AssetKind> StandardKinds()
{
    std::vector<AssetKind> kinds = {
        {"template", ".prefab", &typeid(Template), BakeNodeTree},
        {"model", ".prefab", &typeid(Template), BakeNodeTree},
        {"scene", ".scene", &typeid(SceneAsset), BakeNodeTree},
        {"sprite", ".png", &typeid(Sprite), BakeSprite},
        {"texture", ".png", &typeid(Texture2D), BakeTexture},
        {"mesh", ".mesh", &typeid(Mesh), BakeMesh},
        {"material", ".mat", &typeid(Material), BakeFields},
        {"text", "", &typeid(TextAsset), BakeText},
        {"file", "", &typeid(TextAsset), BakeText},
    };
    for (const TypeInfo* type : TypeRegistry::All()) {
        // Types that cannot be created are passed over, and so are node trees, which BakeFields
        // would treat as flat lists of fields.
        if (type->CreateObject != nullptr && type->IsA<Asset>() && !type->IsA<NodeTreeAsset>()) {
            kinds.push_back({type->Name, ".asset", type->Id, BakeFields});
        }
    }
    return kinds;
}

} // namespace baker
