#pragma once

#include "boot/flow/FlowNode.h"

namespace Q7::ScriptCore::BootFlow {

/// Asks the entrance where and whether the game may go on, and stops the flow on a refusal, a running maintenance or
/// an application that is too old, in this order.
class EntranceFlowNode final : public FlowNode
{
public:
    static constexpr int Attempts = 3;

    /// True while a maintenance window runs. Throws `base::FormatError` for an end time that is no number.
    static bool CheckMaintain();

protected:
    engine::Task<FlowCode> OnStart(base::Ptr<FlowContext> context, std::any args) override;

private:
    /// Whether an answer arrived, in at most three tries that together take at most the limit of one SDK answer.
    static engine::Task<bool> EntranceReq();
    /// True when the entrance did not refuse.
    static bool CheckEntrance(FlowContext& context);
};

} // namespace Q7::ScriptCore::BootFlow
