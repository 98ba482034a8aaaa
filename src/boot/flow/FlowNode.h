#pragma once

#include "base/object/Object.h"
#include "boot/flow/FlowCode.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

#include <any>
#include <string>
#include <vector>

namespace Q7::ScriptCore::BootFlow {

class FlowContext;

/// One asynchronous step of a flow. A node object belongs to a list that every run of that list shares, so what a run
/// needs it takes from the context that `OnStart` receives, never from the node. Main thread only.
class FlowNode : public base::Object
{
public:
    /// The name in reports: the class's.
    std::string FlowName() const;

    /// The node's weight in the flow's progress.
    virtual int32_t FlowTime() const { return 1000; }

    /// Runs the node for this context. What it throws reaches the caller.
    engine::Task<FlowCode> Run(base::Ptr<FlowContext> context, std::any args = {});

    void Destroy() { OnDestroy(); }

protected:
    virtual engine::Task<FlowCode> OnStart(base::Ptr<FlowContext> context, std::any args) = 0;
    virtual void OnDestroy() {}

    /// Progress inside the node, at most its weight.
    void SetFlowTime(FlowContext& context, int32_t time) const;
};

using FlowNodes = std::vector<base::Ptr<FlowNode>>;

/// A node that decides which of two lists runs after it.
class FlowNodeSelector : public FlowNode
{
public:
    FlowNodeSelector(FlowNodes trueNodes, FlowNodes falseNodes);

protected:
    virtual engine::Task<bool> Check() = 0;

    engine::Task<FlowCode> OnStart(base::Ptr<FlowContext> context, std::any args) override;

    FlowNodes m_TrueNodes;
    FlowNodes m_FalseNodes;
};

} // namespace Q7::ScriptCore::BootFlow
