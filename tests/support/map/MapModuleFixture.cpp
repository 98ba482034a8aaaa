#include "support/map/MapModuleFixture.h"

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "map/camera/MapCameraMgr.h"
#include "map/core/MapManager.h"
#include "map/loading/StopWatchWrapper.h"
#include "map/module/MapModule.h"
#include "map/resource/MapModuleResourceMgr.h"

#include <chrono>

namespace test {

using namespace QEL::Map;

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
