#pragma once

#include "boot/flow/FlowNode.h"

namespace Q7::ScriptCore::BootFlow {

/// Waits until the server's online state has reached the city's managers: at most 30 s after the log-in.
class GameDataLayerFlowNode final : public FlowNode
{
protected:
    engine::Task<FlowCode> OnStart(base::Ptr<FlowContext> context, std::any args) override;
};

} // namespace Q7::ScriptCore::BootFlow
