/*
 * Switches the look of decoration objects as the layer shows and hides them, in one of two ways.
 * One modifier asks the layer for the object's state and passes it to the material components on
 * and below the node, then sets them back to state 0 on hiding. The other reads the colours and
 * mask of the ground tiles once, when it is made, and copies those of the tile underneath onto the
 * renderer of a grass object on showing. A factory makes either one from its option name.
 */
#include "map/layers/DecorationObjectModifiers.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "map/core/Map.h"
#include "map/layers/MapLayerBase.h"
#include "map/layers/MapLayerData.h"
#include "map/layers/TileGridObjectLayerData2.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/templates/ModelTemplate.h"
#include "map/terrain/VaryingTileSizeTerrainLayer.h"
#include "map/terrain/VaryingTileSizeTerrainLayerData.h"

namespace QEL::Map {
namespace {

const PropertyId kMaskTextureName("_MaskTex");
const PropertyId kColor1Name("_L1FarColor");
const PropertyId kColor2Name("_L2FarColor");
const PropertyId kColor3Name("_L3FarColor");
const PropertyId kColor4Name("_L4FarColor");

} // namespace

// ---- Components

Ptr<Material> SubMeshSetting::GetMaterial(int32_t type) const
{
    if (materials.empty()) {
        return nullptr;
    }
    // With two materials, type 1 gives the second, while 2 and -1 both give the first. front()
    // relies on the empty check above.
    return type >= 0 && static_cast<size_t>(type) < materials.size() ? materials[static_cast<size_t>(type)]
                                                                     : materials.front();
}

// Registers the other decoration components and SubMeshSetting as well, so one call covers them
// all. The strings stand apart from the C++ names: renaming a member does not rename its field.
void ChangeObjectMaterial::RegisterType()
{
    Reflect<SubMeshSetting>("SubMeshSetting").Field("materials", &SubMeshSetting::materials);
    Reflect<ChangeObjectMaterial, Component>("ChangeObjectMaterial")
        .Field("subMeshSettings", &ChangeObjectMaterial::subMeshSettings);
    Reflect<SpecialAreaConfig, Component>("SpecialAreaConfig")
        .Field("id", &SpecialAreaConfig::id)
        .Field("shape", &SpecialAreaConfig::shape)
        .Field("width", &SpecialAreaConfig::width)
        .Field("height", &SpecialAreaConfig::height);
    Reflect<DecorationObjectSetting, Component>("DecorationObjectSetting")
        .Field("hidingFilterMask", &DecorationObjectSetting::hidingFilterMask);
    Reflect<DecorationObjectGroup, Component>("DecorationObjectGroup");
}

void ChangeObjectMaterial::Change(int32_t targetType)
{
    // The lookup happens once and a failed one is remembered too, so a renderer added to the node
    // after the first Change is not found.
    if (!mRendererLooked) {
        mRendererLooked = true;
        mRenderer = GetNode() ? GetNode()->GetComponent<Renderer>() : nullptr;
    }
    if (!mRenderer) {
        return;
    }
    // The list is edited as a local and handed back whole. With three materials on the renderer
    // and two settings, slots 0 and 1 change and slot 2 keeps its material; a setting without
    // materials puts null in its slot.
    std::vector<Ptr<Material>> materials = mRenderer->SharedMaterials();
    const size_t count = std::min(materials.size(), subMeshSettings.size());
    for (size_t i = 0; i < count; ++i) {
        materials[i] = subMeshSettings[i].GetMaterial(targetType);
    }
    mRenderer->SetSharedMaterials(std::move(materials));
    // Recorded after the materials are set. Without a renderer it stays as it was, so OnHideObject
    // sees nothing to undo.
    mCurrentType = targetType;
}

// ---- Change Material

void DecorationObjectModifierChangeMaterial::OnShowObject(TileObjectData2& data, const Ref<Node>& gameObject,
                                                          TileGridObjectLayerData2& layer)
{
    // Whatever made the state, a special area or a request: an object that scrolls back keeps its material.
    const int32_t state = layer.GetObjectState(data.viewID());
    // State 0 needs no work here, because OnHideObject has already put the object back to it.
    if (state != 0) {
        ChangeObjectMaterial(gameObject, state);
    }
}

void DecorationObjectModifierChangeMaterial::OnHideObject(TileObjectData2& /*data*/, const Ref<Node>& gameObject,
                                                          TileGridObjectLayerData2& /*layer*/)
{
    // Back to the pool in the ordinary material, however its material came to change.
    if (!gameObject) {
        return;
    }
    // The qualified name is needed: inside this class, plain ChangeObjectMaterial means the method
    // below, not the component. Components already at 0 are skipped, which saves setting their
    // materials again.
    for (const Ref<QEL::Map::ChangeObjectMaterial>& component :
         gameObject->GetComponentsInChildren<QEL::Map::ChangeObjectMaterial>(true)) {
        if (component->currentType() != 0) {
            component->Change(0);
        }
    }
}

void DecorationObjectModifierChangeMaterial::ChangeObjectMaterial(const Ref<Node>& gameObject, int32_t mtlType)
{
    if (!gameObject) {
        return;
    }
    mChangeObjectMaterialComponentsTempCache =
        gameObject->GetComponentsInChildren<QEL::Map::ChangeObjectMaterial>(true);
    for (const Ref<QEL::Map::ChangeObjectMaterial>& component : mChangeObjectMaterialComponentsTempCache) {
        component->Change(mtlType);
    }
    // Emptied so that the modifier holds no components of an object between calls.
    mChangeObjectMaterialComponentsTempCache.clear();
}

// ---- Change Shader Property

DecorationObjectModifierChangeShaderProperty::DecorationObjectModifierChangeShaderProperty()
{
    // The ground is read here and not again, so the map must be current and have its terrain layer
    // before the modifier is made.
    InitGroundProperties();
}

void DecorationObjectModifierChangeShaderProperty::InitGroundProperties()
{
    const Ptr<Map> map = Map::currentMap();
    const Ptr<MapLayerBase> ground = map ? map->varyingTileSizeTerrainLayer() : nullptr;
    const auto* tiles = dynamic_cast<const VaryingTileSizeTerrainLayer*>(ground.Get());
    // A map without that ground gives no entries, and the modifier then changes nothing.
    if (!tiles) {
        return;
    }
    // Set once the cast has succeeded, so OnShowObject can take a null layer to mean that there is
    // no usable ground.
    mGroundLayer = ground;
    mGroundRows = ground->verticalTileCount();
    mGroundCols = ground->horizontalTileCount();
    mGrassLayer = Layers::FromName("grass");
    for (int32_t i = 0; i < mGroundRows; ++i) {
        for (int32_t j = 0; j < mGroundCols; ++j) {
            const VaryingTileSizeTerrainTileData* tile = tiles->GetTile(j, i);
            const Ptr<ModelTemplate> modelTemplate = tile ? tile->GetModelTemplate() : nullptr;
            if (!modelTemplate) {
                continue;
            }
            // Colours and mask come from the prefab of LOD 0, whichever LOD the ground shows. If
            // the prefab, its renderer or its material is absent, the cell still gets an entry,
            // with default values.
            const std::string& path = modelTemplate->GetLODPrefabPath(0);
            GroundProperties properties;
            const Ref<Node> prefab = MapModuleResourceMgr::LoadPrefab(path);
            const Ref<MeshRenderer> renderer = prefab ? prefab->GetComponent<MeshRenderer>() : nullptr;
            if (const Ptr<Material> material = renderer ? renderer->SharedMaterial() : nullptr) {
                properties.maskTexture = material->GetTexture(kMaskTextureName);
                properties.color1 = material->GetColor(kColor1Name);
                properties.color2 = material->GetColor(kColor2Name);
                properties.color3 = material->GetColor(kColor3Name);
                properties.color4 = material->GetColor(kColor4Name);
            }
            // Row by row: with 10 columns, column 3 of row 2 has key 23. OnShowObject must build
            // its key the same way.
            mGroundProperties.emplace(j + i * mGroundCols, std::move(properties));
        }
    }
}

void DecorationObjectModifierChangeShaderProperty::OnShowObject(TileObjectData2& /*data*/, const Ref<Node>& gameObject,
                                                                TileGridObjectLayerData2& /*layer*/)
{
    if (mGroundProperties.empty() || !gameObject || gameObject->Layer() != mGrassLayer || !mGroundLayer) {
        return;
    }
    const Ptr<MapLayerData> groundData = mGroundLayer->GetLayerData();
    if (!groundData) {
        return;
    }
    const Vector2Int cell = groundData->FromWorldPositionToCoordinate(gameObject->Position());
    // Checked before the key is built, since a column past the edge would land on another row:
    // with 10 columns, cell (10, 2) would give 30, the key of cell (0, 3).
    if (cell.x < 0 || cell.x >= mGroundCols || cell.y < 0 || cell.y >= mGroundRows) {
        return;
    }
    const auto found = mGroundProperties.find(cell.x + cell.y * mGroundCols);
    const Ref<MeshRenderer> renderer = gameObject->GetComponent<MeshRenderer>();
    if (found == mGroundProperties.end() || !renderer) {
        return;
    }
    // Starting from the renderer's current block keeps the other properties set on it. Values go
    // through the block, so the material shared with other grass is left alone.
    mPropertyBlock = renderer->GetPropertyBlock();
    mPropertyBlock.SetTexture(kMaskTextureName, found->second.maskTexture);
    mPropertyBlock.SetColor(kColor1Name, found->second.color1);
    mPropertyBlock.SetColor(kColor2Name, found->second.color2);
    mPropertyBlock.SetColor(kColor3Name, found->second.color3);
    mPropertyBlock.SetColor(kColor4Name, found->second.color4);
    renderer->SetPropertyBlock(mPropertyBlock);
}

// ---- Factory

std::unordered_map<std::string, DecorationObjectModifierFactory::Creator>& DecorationObjectModifierFactory::Creators()
{
    // Built on first use, so a RegisterCreator call made during static initialisation already
    // finds the map with these two entries in it.
    static std::unordered_map<std::string, Creator> creators = {
        {"Change Material",
         [] { return Ptr<DecorationObjectModifier>(New<DecorationObjectModifierChangeMaterial>()); }},
        {"Change Shader Property",
         [] { return Ptr<DecorationObjectModifier>(New<DecorationObjectModifierChangeShaderProperty>()); }},
    };
    return creators;
}

void DecorationObjectModifierFactory::RegisterCreator(const std::string& name, Creator creator)
{
    Creators()[name] = std::move(creator);
}

Ptr<DecorationObjectModifier> DecorationObjectModifierFactory::Create(const std::string& name)
{
    const auto found = Creators().find(name);
    // The creator runs on each call, and the two above return a new modifier each time, so callers
    // with the same name do not share its state.
    return found == Creators().end() ? nullptr : found->second();
}

} // namespace QEL::Map
