/*
 * Sets which nodes the boot, restart and reconnect flows run, in the order in which they run, and
 * what follows a reconnect. Each list is built on the first call and then kept for later runs. A
 * run copies the list but shares the node objects in it, so whatever a node keeps in itself is
 * still there when the same flow runs again.
 */
#include "boot/app/FlowControllers.h"

#include "boot/nodes/AssetUpdateFlowNode.h"
#include "boot/nodes/BootFlowNode.h"
#include "boot/nodes/EnterCityFlowNode.h"
#include "boot/nodes/EntranceFlowNode.h"
#include "boot/nodes/FTEFlowNodeSelector.h"
#include "boot/nodes/GameDataLayerFlowNode.h"
#include "boot/nodes/LoginFlowNode.h"
#include "boot/nodes/LoginSuccessFlowNode.h"
#include "boot/nodes/LogoutFlowNode.h"
#include "boot/nodes/ModuleCreateFlowNode.h"
#include "boot/nodes/PrepareFlowNode.h"
#include "core/module/ModuleMgr.h"
#include "net/events/NetEventMgr.h"
#include "net/events/ReconnectManager.h"

namespace Q7::ScriptCore::BootFlow {

using base::New;

// Every list holds nodes of its own.

const FlowNodes& BootFlowController::Nodes()
{
    // Nodes that a selector inserts land right after it in the run's copy, so the selector has to
    // stand before the city's entry.
    static const FlowNodes nodes{
        New<BootFlowNode>(),         New<PrepareFlowNode>(),       New<EntranceFlowNode>(),
        New<AssetUpdateFlowNode>(),  New<ModuleCreateFlowNode>(),  New<LoginFlowNode>(),
        New<LoginSuccessFlowNode>(), New<GameDataLayerFlowNode>(), New<FTEFlowNodeSelector>(),
        New<EnterCityFlowNode>(),
    };
    return nodes;
}

const FlowNodes& RestartFlowController::Nodes()
{
    static const FlowNodes nodes{
        New<LogoutFlowNode>(),       New<EntranceFlowNode>(),      New<ModuleCreateFlowNode>(), New<LoginFlowNode>(),
        New<LoginSuccessFlowNode>(), New<GameDataLayerFlowNode>(), New<EnterCityFlowNode>(),
    };
    return nodes;
}

const FlowNodes& ReconnectFlowController::Nodes()
{
    static const FlowNodes nodes{
        New<LoginFlowNode>(),
        New<EnterCityFlowNode>(),
    };
    return nodes;
}

void ReconnectFlowController::OnFinished(FlowCode code)
{
    if (code == FlowCode::Success) {
        // The flow's success alone is not enough: the modules hear of the reconnect only if the
        // net layer also reports the log-in as successful.
        if (QEL::NetEventMgr::I().IsLoginSuccess()) {
            QEL::ModuleMgr::I().OnEvent<QEL::IReconnectedEvent>();
        }
    } else if (code != FlowCode::Cancel) {
        // Without this the client would stay "reconnecting" for ever.
        QEL::ReconnectManager::I().OnReconnectFailed();
    }
}

} // namespace Q7::ScriptCore::BootFlow
