#pragma once

#include "boot/flow/FlowNode.h"

namespace Q7::ScriptCore::BootFlow {

/// Loads the player's city scene, announces it, switches the city on and hides the loading view under the black screen.
class EnterCityFlowNode final : public FlowNode
{
protected:
    engine::Task<FlowCode> OnStart(base::Ptr<FlowContext> context, std::any args) override;
};

} // namespace Q7::ScriptCore::BootFlow
