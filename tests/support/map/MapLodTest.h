#pragma once

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "map/RegisterTypes.h"
#include "map/camera/MapCameraBorderClamp.h"
#include "map/camera/MapCameraMgr.h"
#include "map/config/MapConfig.h"
#include "map/core/Map.h"
#include "map/core/MapManager.h"
#include "map/lod/BuildingLODManager.h"
#include "map/module/MapModule.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/resource/MapResourceMgrImpl.h"
#include "map/touch/MapTouchManager.h"
#include "mapgen/SampleWorldMap.h"
#include "support/core/CoreTest.h"
#include "support/map/MapModuleFixture.h"
#include "support/map/SampleWorldResources.h"

#include <gmock/gmock.h>

#include <cmath>

namespace QEL::Map::test {

/// The sample world loaded with its camera pitched over the home waters, placed by a listener the way the world
/// map's host places it, so that the detail levels see the heights that a player would.
class MapLodTest : public ::test::CoreTest
{
public:
    MapLodTest()
    {
        RegisterTypes();
        ::test::ShipSampleWorld(*Resources);
        MapModule::Init(MapConfig::CreateFromFile(mapgen::SampleWorldPaths::kConfig,
                                                  std::make_shared<MapResourceMgrImpl>(), nullptr));
        MapRoot = Node::Create("MapRoot");
        CameraRoot = Node::Create("MapCamera", MapRoot);
        CameraRoot->SetPosition({900, 90, 810});
        CameraRoot->SetEulerAngles({45, 0, 0});
        CameraRoot->AddComponent<MapCameraBorderClampByCurve>();
        Node::Create("MainCamera", CameraRoot)->AddComponent<Camera>();
        MapCameraMgr::Init(MapRoot);
        TheMap = MapManager::LoadMap("", false);
        MapCameraMgr::SetCameraPositionChangingListener([this](Vector3 center, float height, float zoom) {
            TheMap->SetLookAtPosition({center.x, 0, center.z});
            CameraRoot->SetPosition(TheMap->CalculateCameraPositionFromLookAtPosition(center.x, center.z, height, 0));
            if (std::abs(zoom - TheMap->GetZoom()) > 0.0001f) {
                TheMap->SetZoom(zoom);
            }
        });
        TheMap->SetLookAtPosition(Map::GetViewCenterFromCamera(CameraRoot->Forward(), CameraRoot->Position()));
        MapCameraMgr::SetForceUpdate();
        Frame();
    }

    void TearDown() override
    {
        BuildingLODManager::ResetShared();
        ::test::ResetMapModule();
        CoreTest::TearDown();
    }

    /// One frame of the world map: the camera, then the map.
    virtual void Frame()
    {
        Step();
        MapCameraMgr::Update();
        TheMap->Update();
    }

    /// Puts the camera over a point of the ground at a height in one frame.
    void LookAtFrom(float x, float z, float height)
    {
        MapCameraMgr::MoveCameraToTargetInstantly(TheMap->CalculateCameraPositionFromLookAtPosition(x, z, height, 0),
                                                  nullptr);
        Frame();
    }

    float Height() const { return CameraRoot->Position().y; }

    Ref<Node> MapRoot;
    Ref<Node> CameraRoot;
    Ptr<Map> TheMap;
};

} // namespace QEL::Map::test
