/*
 * Names, runs and weighs the steps of a flow; a selector awaits its check and hands the chosen
 * list to the context it was given.
 */
#include "boot/flow/FlowNode.h"

#include "boot/flow/FlowContext.h"
#include "core/values/TypeName.h"

#include <algorithm>

namespace Q7::ScriptCore::BootFlow {

using base::Ptr;
using engine::Task;

std::string FlowNode::FlowName() const
{
    return QEL::SimpleTypeName(typeid(*this));
}

Task<FlowCode> FlowNode::Run(Ptr<FlowContext> context, std::any args)
{
    co_return co_await OnStart(std::move(context), std::move(args));
}

void FlowNode::SetFlowTime(FlowContext& context, int32_t time) const
{
    // With the default weight of 1000, a time of 1500 is recorded as 1000; the lower end is not
    // clamped.
    context.SetCurrFlowTime(std::min(time, FlowTime()));
}

FlowNodeSelector::FlowNodeSelector(FlowNodes trueNodes, FlowNodes falseNodes)
    : m_TrueNodes(std::move(trueNodes)), m_FalseNodes(std::move(falseNodes))
{}

Task<FlowCode> FlowNodeSelector::OnStart(Ptr<FlowContext> context, std::any /*args*/)
{
    const bool choice = co_await Check();
    context->AppenderFlowNode(choice ? m_TrueNodes : m_FalseNodes);
    co_return FlowCode::Success;
}

} // namespace Q7::ScriptCore::BootFlow
