#include "boot/nodes/PrepareFlowNode.h"

#include "online/handler/SDKHandler.h"
#include "online/remotelog/RemoteLog.h"

namespace Q7::ScriptCore::BootFlow {

engine::Task<FlowCode> PrepareFlowNode::OnStart(base::Ptr<FlowContext> /*context*/, std::any /*args*/)
{
    if (!QEL::SDKHandler::InitBasicSDKCompleted()) {
        co_await QEL::SDKHandler::I().InitBasicSDK();
    }
    QEL::RemoteLog::Start();
    co_return FlowCode::Success;
}

} // namespace Q7::ScriptCore::BootFlow
