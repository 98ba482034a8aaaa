#include "boot/nodes/PrepareFlowNode.h"

#include "online/handler/SDKHandler.h"
#include "online/remotelog/RemoteLog.h"
#include "sdk/hub/V3SDKManager.h"

namespace Q7::ScriptCore::BootFlow {

engine::Task<FlowCode> PrepareFlowNode::OnStart(base::Ptr<FlowContext> /*context*/, std::any /*args*/)
{
    // A start whose name service failed leaves the SDK without addresses; a boot run again tries it again.
    if (!QEL::SDKHandler::InitBasicSDKCompleted() || !ZUB::V3SDKManager::Instance().isInit) {
        co_await QEL::SDKHandler::I().InitBasicSDK();
    }
    QEL::RemoteLog::Start();
    co_return FlowCode::Success;
}

} // namespace Q7::ScriptCore::BootFlow
