#pragma once

#include "map/Fwd.h"
#include "map/layers/MapLayerBase.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
struct TypeInfo;
} // namespace engine

namespace QEL::Map {

/// One plug-in layer kind of the plug-in list.
struct MapPluginLayerInfo
{
    std::string assemblyName;
    std::string namespaceName;
    std::string layerClassName;
    std::string runtimeLayerClassName;
    std::string proxyLayerClassName;
    std::string layerTitle;
    std::string layerTooltip;
    std::string editorSaveFileName;
    std::string runtimeSaveFileName;
};

/// A map layer of a kind that the map engine does not know: it is made by class name, through the type registry, when
/// a map lists it. Main thread.
class MapPluginLayerBase : public MapLayerBase
{
public:
    void OnDestroy() override { OnDestroyImpl(); }
    void Load(const Ptr<config::MapLayerData>&, const std::shared_ptr<MapSetting>&, bool) override {}
    /// Leaves the map and destroys its root object.
    void Unload() override;
    int32_t id() const override { return mLayerID; }
    int32_t GetCurrentLOD() const override { return mCurrentLOD; }
    Ptr<MapLayerData> GetLayerData() const override { return nullptr; }
    Ptr<MapLayerView> GetLayerView() const override { return nullptr; }
    Vector3 layerOffset() const override { return Vector3::Zero; }

    virtual void OnDestroyImpl() = 0;
    virtual void LoadGameData() = 0;

    void SetPluginLayerInfo(std::shared_ptr<const MapPluginLayerInfo> info) { mPluginLayerInfo = std::move(info); }
    const std::shared_ptr<const MapPluginLayerInfo>& pluginLayerInfo() const { return mPluginLayerInfo; }

protected:
    int32_t mLayerID = 0;
    Ref<Node> mGameObject;
    std::shared_ptr<const MapPluginLayerInfo> mPluginLayerInfo;
    int32_t mCurrentLOD = 0;
};

/// The registered plug-in layer kinds. Their classes are registered in the type registry under
/// "namespace.Class, module" (or "Class, module" without a namespace). Main thread.
class MapPlugin
{
public:
    /// The module named when the list names none.
    static constexpr const char* kDefaultAssembly = "Q7.ScriptGame";

    /// Forgets the registered kinds, then reads the list; no file, or one without "layers", registers none.
    static void LoadPluginList(const std::string& jsonFilePath);
    /// Logs and ignores a kind whose class name is registered already.
    static void RegisterPluginLayerInfo(const MapPluginLayerInfo& info);
    /// By runtime name or class name.
    static std::shared_ptr<const MapPluginLayerInfo> GetPluginLayerInfo(const std::string& layerName);
    /// None when no kind matches or no class of that name is registered.
    static Ptr<MapPluginLayerBase> CreatePluginLayer(const std::string& layerName, const Ref<Map>& map);
    static const engine::TypeInfo* GetPluginProxyLayerType(const std::string& layerName);
    /// The key under which a class of a kind is registered.
    static std::string ClassKey(const MapPluginLayerInfo& info, const std::string& className);
    static void Clear();
};

} // namespace QEL::Map
