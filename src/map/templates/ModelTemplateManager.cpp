/*
 * Keeps the templates in three indexes, by id, by asset path and by the data object that uses
 * them, so that two requests for one path share one template. Registration and creation fill the
 * id and path indexes together, while the constructor fills only the first, so lookups by path do
 * not find its templates. Teardown walks the id index, so a template has to be in it to be
 * destroyed here.
 */
#include "map/templates/ModelTemplateManager.h"

#include "map/core/Map.h"

namespace QEL::Map {

ModelTemplateManager::ModelTemplateManager(const Ref<Map>& map, const std::vector<Ptr<ModelTemplate>>& templates)
    : mMap(map)
{
    for (const Ptr<ModelTemplate>& modelTemplate : templates) {
        mModelTemplates[modelTemplate->id()] = modelTemplate;
    }
}

void ModelTemplateManager::AddModelTemplate(const Ptr<ModelTemplate>& modelTemplate)
{
    // The first template registered under an id stays; a second with that id enters neither index.
    if (!modelTemplate || mModelTemplates.contains(modelTemplate->id())) {
        return;
    }
    mModelTemplates[modelTemplate->id()] = modelTemplate;
    const std::string& path = modelTemplate->GetLODPrefabPath(0);
    // A template without a path can be reached by id only.
    if (!path.empty()) {
        mModelTemplatesByPath[path] = modelTemplate;
    }
}

Ptr<ModelTemplate> ModelTemplateManager::FindModelTemplate(const std::string& prefabPath) const
{
    const auto found = mModelTemplatesByPath.find(prefabPath);
    return found == mModelTemplatesByPath.end() ? nullptr : found->second;
}

Ptr<ModelTemplate> ModelTemplateManager::GetOrCreateModelTemplate(int32_t objectDataID, const std::string& prefabPath,
                                                                  const Rect& bounds, bool tileModelTemplate,
                                                                  bool preload, const Ref<Map>& map, bool)
{
    if (prefabPath.empty()) {
        return nullptr;
    }
    Ptr<ModelTemplate> modelTemplate = FindModelTemplate(prefabPath);
    // The path alone decides the match: for a template that exists, the bounds and the preload
    // flag of this call have no effect.
    if (!modelTemplate) {
        modelTemplate = New<ModelTemplate>(map->nextCustomObjectID(), map, prefabPath, bounds, tileModelTemplate,
                                           ModelTemplate::Children{}, ModelTemplate::Placements{}, nullptr, preload);
        mModelTemplates[modelTemplate->id()] = modelTemplate;
        mModelTemplatesByPath[prefabPath] = modelTemplate;
    } else if (!modelTemplate->isTileModelTemplate() && tileModelTemplate) {
        // The change goes one way: a later request with the flag off leaves a tile template as it
        // is.
        modelTemplate->SetIsTileModelTemplate(true);
    }
    // Id 0 stands for no data object, so such a request leaves no record of use. For other ids the
    // latest request replaces the earlier one.
    if (objectDataID != 0) {
        mObjectUsedModelTemplates[objectDataID] = modelTemplate;
    }
    return modelTemplate;
}

Ptr<ModelTemplate> ModelTemplateManager::GetEntityModelTemplate(int32_t objectDataID) const
{
    const auto found = mObjectUsedModelTemplates.find(objectDataID);
    return found == mObjectUsedModelTemplates.end() ? nullptr : found->second;
}

void ModelTemplateManager::ReplaceModelTemplatePrefab(const std::string& oldPrefabPath,
                                                      const std::string& newPrefabPath)
{
    const auto found = mModelTemplatesByPath.find(oldPrefabPath);
    if (found == mModelTemplatesByPath.end()) {
        return;
    }
    // The copy keeps the template at hand after the erase below, which invalidates the iterator.
    const Ptr<ModelTemplate> modelTemplate = found->second;
    if (!modelTemplate->isTileModelTemplate()) {
        modelTemplate->ReplacePrefab(newPrefabPath);
    }
    mModelTemplatesByPath.erase(found);
    // An entry already under the new path is overwritten, and lookups then give the moved
    // template.
    mModelTemplatesByPath[newPrefabPath] = modelTemplate;
}

void ModelTemplateManager::OnDestroy()
{
    if (mMap) {
        for (const auto& [id, modelTemplate] : mModelTemplates) {
            mMap->DestroyObject(modelTemplate);
        }
    }
    mModelTemplates.clear();
}

} // namespace QEL::Map
