#include "boot/app/FlowControllers.h"

#include "boot/nodes/BootFlowNode.h"
#include "boot/nodes/EnterCityFlowNode.h"
#include "boot/nodes/FTEFlowNodeSelector.h"
#include "boot/nodes/GameDataLayerFlowNode.h"
#include "boot/nodes/LoginSuccessFlowNode.h"
#include "boot/nodes/LogoutFlowNode.h"
#include "boot/nodes/ModuleCreateFlowNode.h"
#include "core/module/ModuleMgr.h"
#include "net/events/NetEventMgr.h"
#include "net/events/ReconnectManager.h"

namespace Q7::ScriptCore::BootFlow {

using base::New;

// Every list holds nodes of its own.

const FlowNodes& BootFlowController::Nodes()
{
    static const FlowNodes nodes{
        New<BootFlowNode>(),
        // TODO(feature): the preparation (the SDK's basic start-up and the remote log), the entrance and the asset
        // update join here.
        New<ModuleCreateFlowNode>(),
        // TODO(feature): the log-in joins here.
        New<LoginSuccessFlowNode>(),
        New<GameDataLayerFlowNode>(),
        New<FTEFlowNodeSelector>(),
        New<EnterCityFlowNode>(),
    };
    return nodes;
}

const FlowNodes& RestartFlowController::Nodes()
{
    static const FlowNodes nodes{
        New<LogoutFlowNode>(),
        // TODO(feature): the entrance joins here.
        New<ModuleCreateFlowNode>(),
        // TODO(feature): the log-in joins here.
        New<LoginSuccessFlowNode>(),
        New<GameDataLayerFlowNode>(),
        New<EnterCityFlowNode>(),
    };
    return nodes;
}

const FlowNodes& ReconnectFlowController::Nodes()
{
    static const FlowNodes nodes{
        // TODO(feature): the log-in joins here.
        New<EnterCityFlowNode>(),
    };
    return nodes;
}

void ReconnectFlowController::OnFinished(FlowCode code)
{
    if (code == FlowCode::Success) {
        if (QEL::NetEventMgr::I().IsLoginSuccess()) {
            QEL::ModuleMgr::I().OnEvent<QEL::IReconnectedEvent>();
        }
    } else if (code != FlowCode::Cancel) {
        // Without this the client would stay "reconnecting" for ever.
        QEL::ReconnectManager::I().OnReconnectFailed();
    }
}

} // namespace Q7::ScriptCore::BootFlow
