#include "boot/nodes/GameDataLayerFlowNode.h"

#include "boot/data/GameDataLayerModule.h"
#include "boot/flow/FlowContext.h"
#include "boot/flow/FlowWait.h"

namespace Q7::ScriptCore::BootFlow {

namespace {

/// How long the server may take to stream the online state.
constexpr float kOnlineStateLimit = 30;

} // namespace

engine::Task<FlowCode> GameDataLayerFlowNode::OnStart(base::Ptr<FlowContext> context, std::any /*args*/)
{
    const ScriptGame::GameDataLayerModule& data = ScriptGame::GameDataLayerModule::I();
    // A stream that never ends, or a manager that failed on it, ends the node, where the boot waited for ever.
    const bool ended = co_await WaitUntilWithin([&data] { return data.Complete() || data.Failure(); },
                                                kOnlineStateLimit, context->CancellationToken());
    if (!ended) {
        co_return FlowCode::LoginTimeout;
    }
    if (data.Failure()) {
        context->Code = FlowCode::Exception;
        context->Message = *data.Failure();
        co_return FlowCode::Exception;
    }
    co_return FlowCode::Success;
}

} // namespace Q7::ScriptCore::BootFlow
