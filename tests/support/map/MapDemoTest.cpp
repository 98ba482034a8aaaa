/*
 * Builds the sample world in memory for the demo host and clears the shared map state after each
 * test. The constructor puts its resource service in place first, then the sample files and the
 * root template, and initialises the map module last. StartDemo can run after that, and TearDown
 * stops the host before it resets the managers. Map prefabs that were not shipped are answered
 * with empty objects, so a test needs no real models.
 */
#include "support/map/MapDemoTest.h"

#include "core/app/MapDef.h"
#include "core/resource/ResourceMgr.h"
#include "engine/assets/Template.h"
#include "engine/render/Camera.h"
#include "map/RegisterTypes.h"
#include "map/camera/MapCameraMgr.h"
#include "map/config/MapConfig.h"
#include "map/core/MapManager.h"
#include "map/frontend/MapMgr.h"
#include "map/loading/LoadingTaskManager.h"
#include "map/lod/LodMgr.h"
#include "map/module/MapModule.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/resource/MapResourceMgrImpl.h"
#include "mapgen/SampleWorldMap.h"
#include "support/map/SampleWorldResources.h"

#include <gtest/gtest.h>

#include <memory>

namespace test {

using namespace QEL::Map;

namespace {

/// The sample world's models are the content's; here every model, tile and mesh of the map is an empty stand-in.
class SampleWorldModels final : public MemoryResources
{
public:
    bool Exists(const std::string& assetPath) override
    {
        return MemoryResources::Exists(assetPath) || IsStandIn(assetPath);
    }

    base::Ptr<base::Object> LoadResource(const std::string& path, const std::type_info& type) override
    {
        if (MemoryResources::Exists(path) || !IsStandIn(path)) {
            return MemoryResources::LoadResource(path, type);
        }
        if (type == typeid(engine::Template)) {
            return base::New<engine::Template>();
        }
        // The part after the last slash becomes the node's name, extension included: a path ending
        // in /Tree/oak.prefab gives oak.prefab.
        return base::New<engine::Node>(path.substr(path.rfind('/') + 1));
    }

private:
    static bool IsStandIn(const std::string& path)
    {
        // The map root is left out so that a lookup before it is added cannot get an empty node
        // without camera and layers.
        return path.starts_with("Assets/Q7/Res/Map/") && path.ends_with(".prefab") && path != QEL::MapDef::MAP_ROOT_RES;
    }
};

} // namespace

MapDemoTest::MapDemoTest()
{
    Resources = std::make_shared<SampleWorldModels>();
    QEL::ResourceMgr::Install(Resources);
    RegisterTypes();
    ShipSampleWorld(*Resources);
    const base::Ref<engine::Node> camera = engine::Node::Create("MapCamera", base::Ref<engine::Node>(RootTemplate));
    camera->SetPosition({0, kCameraHeight, 0});
    camera->SetEulerAngles({45, 0, 0});
    engine::Node::Create("MainCamera", camera)->AddComponent<engine::Camera>();
    const base::Ref<engine::Node> layers = engine::Node::Create("MapLayer", base::Ref<engine::Node>(RootTemplate));
    engine::Node::Create("LayerLOD", layers);
    Resources->Add(QEL::MapDef::MAP_ROOT_RES, RootTemplate);
    MapModule::Init(
        MapConfig::CreateFromFile(mapgen::SampleWorldPaths::kConfig, std::make_shared<MapResourceMgrImpl>(), nullptr));
}

base::Ref<MapDemoHost> MapDemoTest::StartDemo(float x, float z)
{
    const base::Ref<MapDemoHost> host = MapDemoHost::Start("empty", x, z);
    // This records the failure without ending the test, so the caller can still be given an empty
    // host.
    EXPECT_TRUE(host) << "the sample world did not load";
    return host;
}

void MapDemoTest::TearDown()
{
    MapDemoHost::Stop();
    MapMgr::Reset();
    MapManager::Reset();
    LoadingTaskManager::Stop();
    MapCameraMgr::ResetAll();
    LodMgr::Instance().Reset();
    MapModule::settings() = {};
    MapModuleResourceMgr::SetResourceManagerImpl(nullptr);
    CoreTest::TearDown();
}

} // namespace test
