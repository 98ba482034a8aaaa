// The sections of the whole map: its setting, model templates, ground asset groups, camera and plug-in list.

#include "base/text/Format.h"
#include "map/data/MapImport.h"
#include "map/utils/Readers.h"

namespace QEL::Map::config {

// The section grows only at its end: each version appends fields, and an older file returns early,
// leaving the later fields as they were. A version 4 file, for example, is read up to
// useTerrainHeight and stops before groundTileSize. The reads must keep the file's order, and a
// new field belongs after the last one behind a check of its own.
void MapImport::LoadSetting()
{
    EnterRequired(MapDataSectionType::Setting);
    const int32_t version = mReader.ReadInt32();
    EditorSetting& setting = *mEditorData->setting;
    MapData& map = *mEditorData->map;
    setting.cameraMoveRange = Utils::ReadVector2(mReader);
    setting.dataFolder = Utils::ReadString(mReader);
    map.width = mReader.ReadFloat();
    map.height = mReader.ReadFloat();
    map.borderHeight = mReader.ReadFloat();
    map.isCircle = mReader.ReadBool();
    // The argument is the fewest bytes one entry can take, here a single float.
    const size_t lodCount = ReadCount(4);
    // Replaces any levels already in the list, so a count of zero leaves it empty.
    map.lodConfig->lods.assign(lodCount, MapLOD());
    for (MapLOD& lod : map.lodConfig->lods) {
        lod.cameraHeight = mReader.ReadFloat();
    }
    if (version < 2) {
        return;
    }
    map.fixedViewportExtendedSize = mReader.ReadFloat();
    if (version < 3) {
        return;
    }
    map.farClipOffset = mReader.ReadFloat();
    if (version < 4) {
        return;
    }
    map.useTerrainHeight = mReader.ReadBool();
    if (version < 5) {
        return;
    }
    map.groundTileSize = mReader.ReadFloat();
    map.frontTileSize = mReader.ReadFloat();
    if (version < 6) {
        return;
    }
    map.maxCameraColliderHeight = mReader.ReadFloat();
    if (version < 7) {
        return;
    }
    map.cameraViewCenterMoveRange = Utils::ReadBounds(mReader);
    if (version < 8) {
        return;
    }
    map.viewportExtendedSizeCurve = Utils::ReadAnimationCurve(mReader);
    if (version < 9) {
        return;
    }
    // A name's count and an id.
    const size_t bindingCount = ReadCount(8);
    if (bindingCount == 0) {
        Fail("the list of data bindings is empty, and the obstacles belong to the first");
    }
    std::vector<Ptr<MapDataBindingData>> bindings;
    bindings.reserve(bindingCount);
    for (size_t i = 0; i < bindingCount; ++i) {
        // The name is read in a statement of its own, because C++ does not fix the order in which
        // arguments are evaluated and the id must be read after it.
        std::string name = Utils::ReadString(mReader);
        bindings.push_back(New<MapDataBindingData>(std::move(name), mReader.ReadInt32()));
    }
    // Swapped in once the list is complete. A file older than version 9 does not get here and
    // keeps whatever bindings mEditorData already holds.
    mEditorData->bindings = std::move(bindings);
    if (version < 10) {
        return;
    }
    // The sizes have no count of their own: there is one for each binding just read, in the same
    // order. The binding must come with its dynamicObstacleManager, since nothing here creates it.
    for (const Ptr<MapDataBindingData>& binding : mEditorData->bindings) {
        binding->dynamicObstacleManager->gridSize = Utils::ReadVector2(mReader);
    }
    if (version < 11) {
        return;
    }
    map.useCustomNavigation = mReader.ReadBool();
}

// Reads the strings first, as the templates refer to paths by index, then the templates. From
// version 2 a second pass adds the scale and rotation indices of all children, which the file
// keeps after the last template.
void MapImport::LoadModelTemplates()
{
    EnterRequired(MapDataSectionType::ModelTemplate);
    const int32_t version = mReader.ReadInt32();
    ModelTemplates& templates = *mEditorData->modelTemplates;
    templates.stringTables = Utils::ReadStringArray(mReader);
    // Id, bounds, path count, tile flag, two counts and the preload flag.
    const size_t count = ReadCount(42);
    templates.modelTemplates.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        templates.modelTemplates.push_back(LoadModelTemplateV1());
    }
    if (version < 2) {
        return;
    }
    TransformTable table;
    table.scalings = Utils::ReadVector3Array(mReader);
    table.rotations = Utils::ReadQuaternionArray(mReader);
    templates.transformTable = std::move(table);
    // These pairs carry no counts, so the walk must visit templates, groups and children in
    // exactly the order they were read; the lengths come from the position lists filled in the
    // first pass.
    for (const Ptr<ModelTemplate>& modelTemplate : templates.modelTemplates) {
        for (const Ptr<ModelTemplateChildrenPrefabInfo>& group : modelTemplate->childrenPrefabs) {
            for (size_t child = 0; child < group->childrenPrefabPosition.size(); ++child) {
                group->childrenPrefabScalingIndex[child] = mReader.ReadInt16();
                group->childrenPrefabRotationIndex[child] = mReader.ReadInt16();
            }
        }
    }
}

// The shortest record has an empty path, no tile part and two empty lists: 4 + 24 + 4 + 1 + 4 + 4
// + 1 = 42 bytes, the figure LoadModelTemplates gives to ReadCount. A change to the record must be
// carried over to that figure.
Ptr<ModelTemplate> MapImport::LoadModelTemplateV1()
{
    const Ptr<ModelTemplate> modelTemplate = New<ModelTemplate>();
    modelTemplate->SetID(mReader.ReadInt32());
    modelTemplate->bounds = Utils::ReadBounds(mReader);
    modelTemplate->prefabPath = Utils::ReadString(mReader);
    modelTemplate->isTileModelTemplate = mReader.ReadBool();
    // The group count is in the file only when the flag is set; otherwise the next bytes are
    // already the detail level list.
    if (modelTemplate->isTileModelTemplate) {
        const size_t groupCount = ReadCount(4);
        modelTemplate->childrenPrefabs.reserve(groupCount);
        for (size_t g = 0; g < groupCount; ++g) {
            const Ptr<ModelTemplateChildrenPrefabInfo> group = New<ModelTemplateChildrenPrefabInfo>();
            // Path index, bounds, type, position, then a scale and a rotation that the transform table replaces.
            const size_t childCount = ReadCount(4 + 16 + 4 + 12 + 12 + 16);
            // Entry c of the four lists filled here describes child c, so each pass has to append
            // to all of them.
            for (size_t c = 0; c < childCount; ++c) {
                const auto pathIndex = static_cast<int16_t>(mReader.ReadInt32());
                CheckStringIndex(pathIndex);
                group->childrenPrefabPathIndices.push_back(pathIndex);
                group->childrenPrefabBounds.push_back(Utils::ReadRect(mReader));
                group->childrenPrefabTileObjectType.push_back(static_cast<uint8_t>(mReader.ReadInt32()));
                group->childrenPrefabPosition.push_back(Utils::ReadVector3(mReader));
                // Read only to move past these 28 bytes; without the two calls the next child
                // would start in the wrong place.
                Utils::ReadVector3(mReader);
                Utils::ReadQuaternion(mReader);
            }
            // Sized now because the version 2 pass writes by index instead of appending.
            group->childrenPrefabScalingIndex.assign(childCount, 0);
            group->childrenPrefabRotationIndex.assign(childCount, 0);
            modelTemplate->childrenPrefabs.push_back(group);
        }
    }
    modelTemplate->lodInfo.lodPrefabPathIndices = Utils::ReadIntArray(mReader);
    for (const int32_t index : modelTemplate->lodInfo.lodPrefabPathIndices) {
        CheckStringIndex(index);
    }
    modelTemplate->lodInfo.existedLODs = Utils::ReadIntArray(mReader);
    modelTemplate->preload = mReader.ReadBool();
    return modelTemplate;
}

// Reads the groups in up to three passes over the same list: the main paths, from version 2 the
// alternatives to each path, and from version 3 the group ids.
void MapImport::LoadTerrainPrefabManager()
{
    EnterRequired(MapDataSectionType::TerrainPrefabManager);
    const int32_t version = mReader.ReadInt32();
    std::vector<Ptr<PrefabGroup>>& groups = mEditorData->terrainPrefabManager->groups;
    const size_t groupCount = ReadCount(4);
    groups.reserve(groupCount);
    for (size_t i = 0; i < groupCount; ++i) {
        const Ptr<PrefabGroup> group = New<PrefabGroup>();
        // The position serves as the id until a version 3 file replaces it: the third group starts
        // as 2 and may become 40 below.
        group->id = static_cast<int32_t>(i);
        // The returned array lives until the loop ends, so its strings can be moved out.
        for (std::string& path : Utils::ReadStringArray(mReader)) {
            const Ptr<PrefabSubGroup> subGroup = New<PrefabSubGroup>();
            subGroup->prefabPath = std::move(path);
            group->prefabPaths.push_back(subGroup);
        }
        groups.push_back(group);
    }
    if (version < 2) {
        return;
    }
    for (const Ptr<PrefabGroup>& group : groups) {
        const size_t variantCount = ReadCount(4);
        // Fewer lists than entries are accepted, more are not, since j indexes prefabPaths. With
        // three entries, two lists leave the last entry without alternatives, and four lists fail.
        if (variantCount > group->prefabPaths.size()) {
            Fail(Format("{0} lists of alternatives for the {1} entries of a group", variantCount,
                        group->prefabPaths.size()));
        }
        for (size_t j = 0; j < variantCount; ++j) {
            group->prefabPaths[j]->subGroupPrefabPaths = Utils::ReadStringArray(mReader);
        }
    }
    if (version < 3) {
        return;
    }
    for (const Ptr<PrefabGroup>& group : groups) {
        group->id = mReader.ReadInt32();
    }
}

// Here the id stands in front of each group and each path has a size. If the section is absent,
// the groups stay as they are.
void MapImport::LoadVaryingTileSizeTerrainPrefabManager()
{
    if (!EnterOptional(MapDataSectionType::VaryingTileSizeTerrainPrefabManager)) {
        return;
    }
    // The version is read only to move past it: one layout serves whatever its value.
    mReader.ReadInt32();
    std::vector<Ptr<PrefabGroup>>& groups = mEditorData->varyingTileSizeTerrainPrefabManager->groups;
    // A group takes at least its id and the count of its entries, four bytes each.
    const size_t groupCount = ReadCount(8);
    groups.reserve(groupCount);
    for (size_t i = 0; i < groupCount; ++i) {
        const Ptr<PrefabGroup> group = New<PrefabGroup>();
        group->id = mReader.ReadInt32();
        // A path's count and a size.
        const size_t count = ReadCount(12);
        for (size_t j = 0; j < count; ++j) {
            const Ptr<PrefabSubGroup> subGroup = New<PrefabSubGroup>();
            subGroup->prefabPath = Utils::ReadString(mReader);
            subGroup->size = Utils::ReadVector2Int(mReader);
            group->prefabPaths.push_back(subGroup);
        }
        groups.push_back(group);
    }
}

void MapImport::LoadCamera()
{
    EnterRequired(MapDataSectionType::Camera);
    // Skips the version, on which nothing in this section depends.
    mReader.ReadInt32();
    const Ptr<Camera> camera = New<Camera>();
    camera->position = Utils::ReadVector3(mReader);
    camera->rotation = Utils::ReadQuaternion(mReader);
    camera->orthographic = mReader.ReadBool();
    camera->orthongonalSize = mReader.ReadFloat();
    camera->verticalFov = mReader.ReadFloat();
    // Attached after the last read, so the map does not refer to a half-filled camera.
    mEditorData->map->camera = camera;
}

// Without the section pluginList is left untouched, whereas a section with no names sets an empty
// list.
void MapImport::LoadPluginLayerList()
{
    if (!EnterOptional(MapDataSectionType::PluginLayerList)) {
        return;
    }
    mReader.ReadInt32();
    const Ptr<MapPluginLayerList> list = New<MapPluginLayerList>();
    list->pluginLayerNames = Utils::ReadStringList(mReader);
    mEditorData->pluginList = list;
}

} // namespace QEL::Map::config
