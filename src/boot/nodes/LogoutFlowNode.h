#pragma once

#include "boot/flow/FlowNode.h"

namespace Q7::ScriptCore::BootFlow {

/// Tears the running game down and loads the log-out scene; the restart flow builds it up again.
class LogoutFlowNode final : public FlowNode
{
protected:
    engine::Task<FlowCode> OnStart(base::Ptr<FlowContext> context, std::any args) override;
};

} // namespace Q7::ScriptCore::BootFlow
