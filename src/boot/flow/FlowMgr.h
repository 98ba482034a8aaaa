#pragma once

#include "boot/flow/FlowContext.h"

#include <any>
#include <functional>
#include <string>

namespace Q7::ScriptCore::BootFlow {

/// What a flow sends to the remote log after each node.
struct FlowNodeReport
{
    std::string ControllerName;
    std::string Flow;
    std::string Session;
    std::string Code;
    float UseTime = 0;
    float AllTime = 0;
};

/// Starts flows. Starting one replaces the current one, which ends with `Cancel` before its next node.
/// Main thread only.
class FlowMgr
{
public:
    using FinishCallback = std::function<void(FlowCode)>;

    /// The context of the most recently started flow; empty before the first.
    static const base::Ptr<FlowContext>& FlowContextOb();

    /// Returns at once. The callback receives this run's code.
    static base::Ptr<FlowContext> FlowRun(std::string flowName, const FlowNodes& nodes, FinishCallback finishCallback,
                                          std::any args = {});

    /// Returns at once. A run that fails offers the player a restart, unless a newer flow replaced it.
    static base::Ptr<FlowContext> FlowRunWithRestart(std::string flowName, const FlowNodes& nodes, std::any args = {});
    /// As above; the callback receives this run's code first, also when a newer flow replaced it.
    static base::Ptr<FlowContext> FlowRunWithRestart(std::string flowName, const FlowNodes& nodes,
                                                     FinishCallback finishCallback);

    /// Receives a record for every node that a flow ran. The boot object points it at the remote log.
    static inline std::function<void(const FlowNodeReport&)> OnNodeReport;
};

} // namespace Q7::ScriptCore::BootFlow
