#pragma once

#include "boot/flow/FlowNode.h"

namespace Q7::ScriptCore::BootFlow {

/// The first-time experience. It does nothing yet.
class FTEFlowNode final : public FlowNode
{
protected:
    engine::Task<FlowCode> OnStart(base::Ptr<FlowContext> context, std::any args) override;
};

/// Whether the first-time experience runs: never, so it inserts nothing.
class FTEFlowNodeSelector final : public FlowNodeSelector
{
public:
    FTEFlowNodeSelector();

protected:
    engine::Task<bool> Check() override;
};

} // namespace Q7::ScriptCore::BootFlow
