/*
 * Supplies a flow step that succeeds at once, behind a selector whose check answers false and so
 * leaves it out.
 */
#include "boot/nodes/FTEFlowNodeSelector.h"

namespace Q7::ScriptCore::BootFlow {

engine::Task<FlowCode> FTEFlowNode::OnStart(base::Ptr<FlowContext> /*context*/, std::any /*args*/)
{
    co_return FlowCode::Success;
}

FTEFlowNodeSelector::FTEFlowNodeSelector() : FlowNodeSelector({base::New<FTEFlowNode>()}, {}) {}

engine::Task<bool> FTEFlowNodeSelector::Check()
{
    co_return false;
}

} // namespace Q7::ScriptCore::BootFlow
