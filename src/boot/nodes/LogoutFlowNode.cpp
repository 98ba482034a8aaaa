#include "boot/nodes/LogoutFlowNode.h"

#include "actors/actor/ActorMgr.h"
#include "actors/acts/ActMgr.h"
#include "assets/R.h"
#include "core/app/GameApp.h"
#include "core/module/ModuleMgr.h"
#include "core/scene/GameSceneMgr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <vector>

namespace Q7::ScriptCore::BootFlow {

namespace {

constexpr const char* kLogoutScene = "QEL_Logout";

/// Switches off every scene that the log-out scene will replace, so that nothing of the game being left wakes,
/// animates or plays in the frames between the end of its managers and the load that unloads it: a worker's clip would
/// raise an effect, the weather a flash, a building its finishing effect, each through a manager that has ended. The
/// scenes go off while the managers still run, so whatever a component does as it goes off finds them.
void SwitchOffTheScenesLeft()
{
    for (const base::Ref<engine::Scene>& scene : engine::SceneManager::Scenes()) {
        const std::vector<base::Ptr<engine::Node>> roots(scene->Roots().begin(), scene->Roots().end());
        for (const base::Ptr<engine::Node>& root : roots) {
            root->SetActive(false);
        }
    }
}

} // namespace

engine::Task<FlowCode> LogoutFlowNode::OnStart(base::Ptr<FlowContext> /*context*/, std::any /*args*/)
{
    SwitchOffTheScenesLeft();
    ActMgr::DeInit();
    ActorMgr::DeInit();
    QEL::ModuleMgr::I().CleanAll();
    QEL::GameApp::I()->DeInit();
    // The root's shutdown emptied the asset table, and nothing after this node would load without it.
    co_await QEL::R::Init();
    co_await QEL::GameSceneMgr::I().LoadScene(kLogoutScene, true);
    co_return FlowCode::Success;
}

} // namespace Q7::ScriptCore::BootFlow
