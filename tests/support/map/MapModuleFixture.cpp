#include "support/map/MapModuleFixture.h"

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "map/camera/MapCameraMgr.h"
#include "map/core/MapManager.h"
#include "map/loading/StopWatchWrapper.h"
#include "map/module/MapModule.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/touch/MapTouchManager.h"
#include "support/base/KeptState.h"

#include <chrono>

namespace test {

using namespace QEL::Map;

namespace {

// What a test installs in the map module is not the next test's, however it ended: the settings (the frame actions'
// budget among them, which a map takes in as it is made), the services, the animation index's reader, the budgets'
// clock.
[[maybe_unused]] const bool kMapModuleAnew = KeepForEachTest([] {
    return [] {
        MapModule::settings() = {};
        MapModule::SetBakedAnimationIndexReader(nullptr);
        MapModuleResourceMgr::SetResourceManagerImpl(nullptr);
        MapTouchManager::SetTouchManagerImpl(nullptr);
        StopWatchWrapper::testClock = nullptr;
    };
});

} // namespace

base::Ref<engine::Node> StartMapCamera(base::Vector3 position, base::Vector3 eulerAngles)
{
    const base::Ref<engine::Node> root = engine::Node::Create("MapRoot");
    const base::Ref<engine::Node> container = engine::Node::Create("MapCamera", root);
    container->SetPosition(position);
    container->SetEulerAngles(eulerAngles);
    engine::Node::Create("MainCamera", container)->AddComponent<engine::Camera>();
    MapCameraMgr::Init(root);
    MapCameraMgr::LoadCameraSetting();
    return root;
}

void StepTheBudgetsClock()
{
    static std::chrono::steady_clock::duration clock{};
    clock = {};
    StopWatchWrapper::testClock = [] {
        clock += std::chrono::milliseconds(1);
        return clock;
    };
}

void ResetMapModule()
{
    MapManager::Reset();
    MapCameraMgr::ResetAll();
    MapModule::settings() = {};
    MapModuleResourceMgr::SetResourceManagerImpl(nullptr);
}

} // namespace test
