/*
 * Keeps a process-wide list of plug-in layer kinds, filled from a JSON list or by direct
 * registration, and makes layers from it by class name. A name given to the factory is first
 * matched to a kind, then turned into a type registry key, and the registry builds the object. The
 * list must therefore be filled, and the classes registered, before a map asks for such a layer.
 * Unloading a layer takes it out of its map and then destroys its root object.
 */
#include "map/core/MapPlugin.h"

#include "base/object/Immortal.h"
#include "core/log/D.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Destroy.h"
#include "map/config/JsonHelper.h"
#include "map/core/Map.h"
#include "map/resource/MapModuleResourceMgr.h"

namespace QEL::Map {
namespace {

std::vector<std::shared_ptr<const MapPluginLayerInfo>>& Infos()
{
    return Immortal<std::vector<std::shared_ptr<const MapPluginLayerInfo>>>();
}

} // namespace

void MapPluginLayerBase::Unload()
{
    const Ref<Map> owner = mMap;
    if (owner) {
        owner->RemoveMapLayerByID(id());
    }
    if (mGameObject) {
        Destroy(mGameObject);
    }
    // Dropping the reference makes a second call skip the destroy step.
    mGameObject = nullptr;
}

void MapPlugin::LoadPluginList(const std::string& jsonFilePath)
{
    // Clearing comes before the path check, so an empty path or an unreadable file leaves no kinds
    // rather than the previous ones.
    Clear();
    if (jsonFilePath.empty()) {
        return;
    }
    const std::optional<Bytes> bytes = MapModuleResourceMgr::LoadTextBytes(jsonFilePath, true);
    if (!bytes) {
        return;
    }
    const std::optional<Json> json = JSONParser::Deserialize(AsText(*bytes));
    const Json* layers = json && json->IsObject() ? json->Find("layers") : nullptr;
    if (!layers) {
        return;
    }
    if (!layers->IsArray()) {
        D::Error("the plug-in list {0} has no list of layers", jsonFilePath);
        return;
    }
    for (const Json& member : layers->AsArray()) {
        if (!member.IsObject()) {
            D::Error("the plug-in list {0} has a layer that is no object", jsonFilePath);
            continue;
        }
        const JsonObject& table = member.AsObject();
        MapPluginLayerInfo info{
            .assemblyName = JsonHelper::ReadString(table, "assembly", kDefaultAssembly),
            .namespaceName = JsonHelper::ReadString(table, "namespace", ""),
            .layerClassName = JsonHelper::ReadString(table, "name", ""),
            .runtimeLayerClassName = JsonHelper::ReadString(table, "runtime name", ""),
            .proxyLayerClassName = JsonHelper::ReadString(table, "proxy name", ""),
            .layerTitle = JsonHelper::ReadString(table, "title", ""),
            .layerTooltip = JsonHelper::ReadString(table, "tooltip", ""),
            .editorSaveFileName = JsonHelper::ReadString(table, "editor save file name", ""),
            .runtimeSaveFileName = JsonHelper::ReadString(table, "runtime save file name", ""),
        };
        RegisterPluginLayerInfo(info);
    }
}

void MapPlugin::RegisterPluginLayerInfo(const MapPluginLayerInfo& info)
{
    // The new class name is compared with both names of each earlier kind, so it is also refused
    // when it equals an earlier runtime name. The first registration stays.
    if (GetPluginLayerInfo(info.layerClassName)) {
        D::Error("{0} has already been registered!", info.layerClassName);
        return;
    }
    Infos().push_back(std::make_shared<const MapPluginLayerInfo>(info));
}

std::shared_ptr<const MapPluginLayerInfo> MapPlugin::GetPluginLayerInfo(const std::string& layerName)
{
    for (const std::shared_ptr<const MapPluginLayerInfo>& info : Infos()) {
        if (info->runtimeLayerClassName == layerName || info->layerClassName == layerName) {
            return info;
        }
    }
    return nullptr;
}

// With namespace "A.B", class "C" and module "M" the key is "A.B.C, M"; with no namespace it is
// "C, M".
std::string MapPlugin::ClassKey(const MapPluginLayerInfo& info, const std::string& className)
{
    const std::string fullName = info.namespaceName.empty() ? className : info.namespaceName + "." + className;
    return fullName + ", " + info.assemblyName;
}

Ptr<MapPluginLayerBase> MapPlugin::CreatePluginLayer(const std::string& layerName, const Ref<Map>& map)
{
    const std::shared_ptr<const MapPluginLayerInfo> info = GetPluginLayerInfo(layerName);
    // The key uses the requested name, not a fixed field of the kind, so asking by runtime name
    // makes the runtime class and asking by class name makes the other.
    if (!info || !TypeRegistry::Find(ClassKey(*info, layerName))) {
        return nullptr;
    }
    Ptr<MapPluginLayerBase> layer = TypeRegistry::Create<MapPluginLayerBase>(ClassKey(*info, layerName));
    if (layer) {
        layer->SetMap(map);
        layer->SetPluginLayerInfo(info);
    }
    return layer;
}

const engine::TypeInfo* MapPlugin::GetPluginProxyLayerType(const std::string& layerName)
{
    const std::shared_ptr<const MapPluginLayerInfo> info = GetPluginLayerInfo(layerName);
    return info ? TypeRegistry::Find(ClassKey(*info, info->proxyLayerClassName)) : nullptr;
}

// Layers already made share ownership of their info, so it outlives this call.
void MapPlugin::Clear()
{
    Infos().clear();
}

} // namespace QEL::Map
