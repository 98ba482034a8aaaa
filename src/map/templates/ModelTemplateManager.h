#pragma once

#include "base/containers/OrderedMap.h"
#include "base/math/Rect.h"
#include "map/Fwd.h"
#include "map/templates/ModelTemplate.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace QEL::Map {

/// The model templates of one map, by id and by asset path, and which template each data object uses.
/// Main thread, or the loading thread while its map is being built.
class ModelTemplateManager
{
public:
    /// Registers the templates by id only.
    ModelTemplateManager(const Ref<Map>& map, const std::vector<Ptr<ModelTemplate>>& templates);

    /// Nothing for an id already registered; else by id and by the path of level 0.
    void AddModelTemplate(const Ptr<ModelTemplate>& modelTemplate);
    Ptr<ModelTemplate> FindModelTemplate(const std::string& prefabPath) const;
    /// None only for an empty path. A template made here gets the next run-time id and looks for its levels.
    Ptr<ModelTemplate> GetOrCreateModelTemplate(int32_t objectDataID, const std::string& prefabPath, const Rect& bounds,
                                                bool tileModelTemplate, bool preload, const Ref<Map>& map,
                                                bool multithreading);
    Ptr<ModelTemplate> GetEntityModelTemplate(int32_t objectDataID) const;
    void ReplaceModelTemplatePrefab(const std::string& oldPrefabPath, const std::string& newPrefabPath);

    const OrderedMap<int32_t, Ptr<ModelTemplate>>& modelTemplates() const { return mModelTemplates; }
    /// Destroys every template through the map.
    void OnDestroy();

private:
    Ref<Map> mMap;
    OrderedMap<int32_t, Ptr<ModelTemplate>> mModelTemplates;
    std::unordered_map<std::string, Ptr<ModelTemplate>> mModelTemplatesByPath;
    std::unordered_map<int32_t, Ptr<ModelTemplate>> mObjectUsedModelTemplates;
};

} // namespace QEL::Map
