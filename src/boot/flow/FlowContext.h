#pragma once

#include "base/files/IoError.h"
#include "base/object/Object.h"
#include "base/time/Stopwatch.h"
#include "boot/flow/FlowCode.h"
#include "boot/flow/FlowNode.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

#include <any>
#include <string>

namespace Q7::ScriptCore::BootFlow {

/// The state of one run of a flow: its result so far, its progress and its cancellation. Every run has its own, so
/// that a run which a newer one replaced can neither read nor change the newer one's result. Main thread only.
class FlowContext final : public base::Object
{
public:
    FlowContext();

    /// The server's clock at creation, in milliseconds, as text; it names the run in remote records.
    const std::string Session;
    /// A copy of the list, so that what a selector inserts stays with this run.
    FlowNodes Nodes;
    FlowCode Code = FlowCode::None;
    std::string Message;
    /// The failure of the disk that ended the run, which the player can mend: an exception's, or what a node that
    /// reports by code leaves here. None for any other end.
    base::StorageFault Fault = base::StorageFault::None;
    base::Ptr<FlowNode> RunningNode;
    /// A value that a node leaves for later ones: the log-in leaves the city scene's config id.
    int32_t ContextData = 0;
    /// The loading view's fade in, which the boot node starts and the nodes after it need not wait for; the city's
    /// entry waits for it before the screen fades to black. Ended from the start in a run that shows no loading view.
    engine::Task<> LoadingViewShown;

    /// Runs the list to its end or its first failure.
    engine::Task<> Start(std::string flowName, FlowNodes nodes, std::any args = {});

    /// Cancelled when a newer flow starts, or by `Cancel`.
    const engine::CancellationToken& CancellationToken() const { return m_Cancellation.Token(); }
    /// Whether the run was cancelled, which only a newer flow does.
    bool IsCancelled() const { return m_Cancellation.IsCancelled(); }
    void Cancel() const { m_Cancellation.Cancel(); }

    /// Whether the loop goes on to the node; resets the result for it.
    bool CheckRunNode(const base::Ptr<FlowNode>& node);
    /// A code equal to the current one changes nothing, so a node can set its own message beforehand.
    void SetFlowCompleted(FlowCode code, std::string message = {});
    /// Inserts the nodes right after the running one.
    void AppenderFlowNode(const FlowNodes& nodes);
    void SetCurrFlowTime(int32_t time) { m_CurrFlowTime = time; }

    /// From 0 to 1; past 1 when a selector inserted nodes.
    float FlowProgress() const;
    /// Seconds since the start.
    float FlowElapsedTime() const;

    int32_t PassFlowTime() const { return m_PassFlowTime; }
    int32_t FullFlowTime() const { return m_FullFlowTime; }
    int32_t CurrFlowTime() const { return m_CurrFlowTime; }

private:
    engine::Task<> Run(std::string flowName, std::any args);
    void Report(const std::string& flowName, const FlowNode& node, FlowCode code, float beginTime) const;
    void Stop() { m_FlowTimer.Stop(); }

    engine::CancellationSource m_Cancellation;
    base::Stopwatch m_FlowTimer;
    int32_t m_PassFlowTime = 0;
    int32_t m_FullFlowTime = 0;
    int32_t m_CurrFlowTime = 0;
};

} // namespace Q7::ScriptCore::BootFlow
