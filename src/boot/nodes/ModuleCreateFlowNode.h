#pragma once

#include "boot/flow/FlowNode.h"

namespace Q7::ScriptCore::BootFlow {

/// Brings the framework and the game's modules up, before the log-in.
class ModuleCreateFlowNode final : public FlowNode
{
protected:
    engine::Task<FlowCode> OnStart(base::Ptr<FlowContext> context, std::any args) override;
};

} // namespace Q7::ScriptCore::BootFlow
