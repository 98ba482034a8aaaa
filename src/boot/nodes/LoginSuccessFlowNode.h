#pragma once

#include "boot/flow/FlowNode.h"

namespace Q7::ScriptCore::BootFlow {

/// Tells the modules and the bus that the player has logged in.
class LoginSuccessFlowNode final : public FlowNode
{
protected:
    engine::Task<FlowCode> OnStart(base::Ptr<FlowContext> context, std::any args) override;
};

} // namespace Q7::ScriptCore::BootFlow
