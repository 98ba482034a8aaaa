#pragma once

#include "base/math/Rect.h"
#include "base/math/Vector3.h"
#include "map/Fwd.h"
#include "map/data/TileObjectType.h"
#include "map/objects/BaseObject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QEL::Map {

/// The detail levels that the data file gives for a template, with one asset path per level.
struct ModelTemplateLODInfo
{
    std::vector<int32_t> existedLODs;
    std::vector<std::string> lODPrefabPaths;
};

/// Where one child object sits inside a tile.
struct ChildPrefabTransform
{
    Vector3 position;
    Rect localBoundsInPrefab;
    int16_t scaleIndex = -1;
    int16_t rotationIndex = -1;
    TileObjectType objectType = TileObjectType::NoneScaleDecorationObject;
};

/// What the map draws one kind of thing from: an asset path and, when the asset exists in several detail levels
/// (named by "_lod" and a digit), the path of each level. A tile template also lists per level the child templates
/// and placements of one grid tile. Registered in its map's object list. Main thread, or the loading thread while its
/// map is being built.
class ModelTemplate : public BaseObject
{
public:
    using Children = std::vector<std::vector<Ptr<ModelTemplate>>>;
    using Placements = std::vector<std::vector<ChildPrefabTransform>>;

    /// Without `lodInfo` the levels are looked for among the assets.
    ModelTemplate(int32_t id, const Ref<Map>& map, std::string prefabPath, const Rect& bounds, bool tileModelTemplate,
                  Children childrenModelTemplates, Placements childrenPrefabInfoInEachLOD,
                  const std::shared_ptr<const ModelTemplateLODInfo>& lodInfo, bool preload);

    /// The path for a level: the template's own for a negative level or without levels, else that of the level, the
    /// last one for levels beyond.
    const std::string& GetLODPrefabPath(int32_t lodLevel) const;
    int32_t lodCount() const { return mExistedLODs ? static_cast<int32_t>(mExistedLODs->size()) : 0; }
    bool ExistLOD(int32_t lodLevel) const;
    /// The highest existing level below `lod`, or -1.
    int32_t GetNearestLODSmallerThan(int32_t lod) const;
    /// The children of a level; none beyond the levels.
    const std::vector<Ptr<ModelTemplate>>& GetChildrenModelTemplates(int32_t lod) const;
    const Children& childrenModelTemplates() const { return mChildrenModelTemplates; }
    const Placements& childrenPrefabInfoInEachLOD() const { return mChildrenPrefabInfoInEachLOD; }

    void ReplacePrefab(std::string newPrefabPath);

    bool isTileModelTemplate() const { return mTileModelTemplate; }
    /// The path becomes that of level 0, the placements go and the levels are looked for again.
    void SetIsTileModelTemplate(bool value);
    bool preload() const { return mPreload; }
    const std::string& prefabPath() const { return mPrefabPath; }
    const std::string& prefabPathPrefix() const { return mPrefabPathPrefix; }
    const std::optional<std::vector<int32_t>>& existedLODs() const { return mExistedLODs; }

    void OnDestroy() override {}
    void CalculateChildObjectInfo() {}

private:
    void CheckExistedLODs();

    std::string mPrefabPathPrefix;
    std::string mPrefabPath;
    std::optional<std::vector<int32_t>> mExistedLODs;
    std::vector<std::string> mLODPrefabPaths;
    Children mChildrenModelTemplates;
    Placements mChildrenPrefabInfoInEachLOD;
    bool mTileModelTemplate = false;
    bool mPreload = false;
};

} // namespace QEL::Map
