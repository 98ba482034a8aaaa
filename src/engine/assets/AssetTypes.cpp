/*
 * Registers nodes, components and the built-in asset classes under the names that stored content
 * uses. Bundle looks up and creates assets by these names, so changing one cuts off content that
 * was written with it. Each base is registered before the classes that derive from it.
 */
#include "engine/assets/AssetTypes.h"

#include "engine/assets/BundleManifest.h"
#include "engine/assets/SceneAsset.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

namespace engine {

void RegisterAssetTypes()
{
    Reflect<Node>("Node");
    // Goes through the getter and setter, so reading the flag from content runs the same code as a
    // call to SetEnabled.
    Reflect<Component>("Component").Property("Enabled", &Component::Enabled, &Component::SetEnabled);

    Reflect<Asset>("Asset");
    Reflect<NodeTreeAsset, Asset>("NodeTreeAsset");
    Reflect<Template, NodeTreeAsset>("Template");
    Reflect<SceneAsset, NodeTreeAsset>("SceneAsset");
    Reflect<TextAsset, Asset>("TextAsset").Field("Text", &TextAsset::Text);
    Reflect<SpriteAtlas, Asset>("SpriteAtlas").Field("Sprites", &SpriteAtlas::Sprites);
    Reflect<BundleManifest, Asset>("BundleManifest").Field("DirectDependencies", &BundleManifest::DirectDependencies);
}

} // namespace engine
