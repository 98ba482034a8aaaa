#include "boot/flow/FlowContext.h"

#include "base/files/IoError.h"
#include "base/log/Log.h"
#include "base/object/Cancelled.h"
#include "base/text/Format.h"
#include "boot/flow/FlowMgr.h"
#include "core/log/D.h"
#include "net/time/GameTime.h"

#include <algorithm>
#include <exception>
#include <source_location>

namespace Q7::ScriptCore::BootFlow {

using base::Ptr;
using engine::Task;
using QEL::D;

namespace {

constexpr std::string_view kLogGroup = "FlowController";

/// The flow's message for what a node threw. A library's own text (a bare "stoll") tells no reader what failed;
/// the log keeps it with the exception's type.
std::string DescribeError(const std::exception_ptr& error, const FlowNode& node)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        if (!base::HasLibraryText(exception)) {
            return exception.what();
        }
    } catch (...) {
    }
    return base::Format("an unexpected error in {0}", node.FlowName());
}

bool IsCancellation(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const base::Cancelled&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

FlowContext::FlowContext() : Session(std::to_string(QEL::GameTime::I().Time())) {}

Task<> FlowContext::Start(std::string flowName, FlowNodes nodes, std::any args)
{
    Nodes = std::move(nodes);
    m_FlowTimer.Start();
    m_FullFlowTime = 0;
    for (const Ptr<FlowNode>& node : Nodes) {
        m_FullFlowTime += node->FlowTime();
    }
    co_await Run(std::move(flowName), std::move(args));
}

Task<> FlowContext::Run(std::string flowName, std::any args)
{
    // The length is read at every step, so that nodes a selector inserts run too.
    for (size_t i = 0; i < Nodes.size(); ++i) {
        const Ptr<FlowNode> node = Nodes[i];
        const float beginTime = FlowElapsedTime();
        if (!CheckRunNode(node)) {
            break;
        }
        std::exception_ptr error;
        FlowCode code = FlowCode::None;
        try {
            code = co_await node->Run(Ptr<FlowContext>(this), args);
        } catch (...) {
            error = std::current_exception();
        }
        if (error && (IsCancellation(error) || IsCancelled())) {
            // Only a newer flow cancels a run, and what its cancellation broke is no failure of this one.
            SetFlowCompleted(FlowCode::Cancel);
            Report(flowName, *node, Code, beginTime);
            break;
        }
        if (error) {
            if (Code != FlowCode::Exception) {
                Message = DescribeError(error, *node);
                Fault = base::StorageFaultOf(error);
                Code = FlowCode::Exception;
                m_CurrFlowTime = 0;
            }
            Report(flowName, *node, Code, beginTime);
            // An exception carries no stack of its own; its type and the place that caught it are the nearest thing.
            const std::source_location site = std::source_location::current();
            D::G(kLogGroup).Error(
                "run node exception: {0}, message: {1}, stack: {2}", node->FlowName(), Message,
                base::Format("{0} at {1}:{2}", base::DescribeException(error), site.file_name(), site.line()));
            break;
        }
        Report(flowName, *node, code, beginTime);
        SetFlowCompleted(code);
        if (code != FlowCode::Success) {
            if (IsCancelled()) {
                SetFlowCompleted(FlowCode::Cancel);
            }
            break;
        }
    }
    Stop();
    D::G(kLogGroup).Log("<color='green'>FlowController: {0}, code: {1}, time: {2}s</color>", flowName, Code,
                        FlowElapsedTime());
}

bool FlowContext::CheckRunNode(const Ptr<FlowNode>& node)
{
    if (Code != FlowCode::None && Code != FlowCode::Success) {
        return false;
    }
    // A replaced flow starts no further node, where it went on beside the newer one and two log-ins ran at once.
    if (IsCancelled()) {
        Code = FlowCode::Cancel;
        return false;
    }
    RunningNode = node;
    if (Code != FlowCode::None) {
        Code = FlowCode::None;
        m_CurrFlowTime = 0;
        Message.clear();
    }
    return true;
}

void FlowContext::SetFlowCompleted(FlowCode code, std::string message)
{
    if (code == Code) {
        return;
    }
    Code = code;
    Message = std::move(message);
    if (code == FlowCode::Success && RunningNode) {
        m_PassFlowTime += RunningNode->FlowTime();
    }
    m_CurrFlowTime = 0;
}

void FlowContext::AppenderFlowNode(const FlowNodes& nodes)
{
    const auto running = std::ranges::find(Nodes, RunningNode);
    if (running != Nodes.end()) {
        Nodes.insert(running + 1, nodes.begin(), nodes.end());
    }
}

float FlowContext::FlowProgress() const
{
    if (m_FullFlowTime <= 0) {
        return 0;
    }
    return static_cast<float>(m_PassFlowTime + m_CurrFlowTime) / static_cast<float>(m_FullFlowTime);
}

float FlowContext::FlowElapsedTime() const
{
    return static_cast<float>(m_FlowTimer.ElapsedMilliseconds()) / 1000.0f;
}

void FlowContext::Report(const std::string& flowName, const FlowNode& node, FlowCode code, float beginTime) const
{
    const float now = FlowElapsedTime();
    if (FlowMgr::OnNodeReport) {
        base::Guarded([&] {
            FlowMgr::OnNodeReport({.ControllerName = flowName,
                                   .Flow = node.FlowName(),
                                   .Session = Session,
                                   .Code = base::EnumName(code),
                                   .UseTime = now - beginTime,
                                   .AllTime = now});
        });
    }
    D::G(kLogGroup).Log("controller: {0}, node: {1}, code: {2}, time: {3}s", flowName, node.FlowName(), code,
                        now - beginTime);
}

} // namespace Q7::ScriptCore::BootFlow
