#include "boot/nodes/EntranceFlowNode.h"

#include "base/text/FormatError.h"
#include "base/text/Parse.h"
#include "base/time/Clock.h"
#include "boot/flow/FlowContext.h"
#include "engine/tasks/Wait.h"
#include "net/events/NetEventMgr.h"
#include "online/entrance/Entrance.h"
#include "online/handler/SDKHandler.h"
#include "online/platform/AppInfos.h"
#include "sdk/request/Http2.h"

#include <optional>

namespace Q7::ScriptCore::BootFlow {

using base::Ptr;
using engine::Task;
using QEL::Entrance;
using QEL::EntranceKey;
using QEL::NetEventMgr;
using QEL::NetEventType;

Task<FlowCode> EntranceFlowNode::OnStart(Ptr<FlowContext> context, std::any /*args*/)
{
    // The manager drops a trigger of the current type; this reset lets the events below fire again.
    NetEventMgr::I().Trigger(NetEventType::None);
    const bool arrived = co_await EntranceReq();
    if (!arrived && Entrance::RawEntranceJson().empty() && QEL::AppInfos::SelectIpAndGateway().empty()) {
        // Nothing to go on: without this the boot went on unpatched and failed at the log-in with a gateway error,
        // which hid that the entrance never answered.
        context->Code = FlowCode::EntranceError;
        context->Message = "the entrance did not answer";
        NetEventMgr::I().Trigger(NetEventType::EntranceError);
        co_return FlowCode::EntranceError;
    }
    if (!CheckEntrance(*context)) {
        co_return FlowCode::EntranceError;
    }
    if (CheckMaintain()) {
        co_return FlowCode::ServerMaintain;
    }
    if (Entrance::NeedForceUpdate()) {
        NetEventMgr::I().Trigger(NetEventType::ForceUpdate);
        co_return FlowCode::NeedForceUpdate;
    }
    co_return FlowCode::Success;
}

Task<bool> EntranceFlowNode::EntranceReq()
{
    co_await engine::WaitUntil([] { return QEL::SDKHandler::InitBasicSDKCompleted(); });
    // The attempts share the limit of one answer, so that an entrance which drips its answer holds the boot no longer
    // than the name service that drips does. Quick failures still get their three tries within it.
    const engine::HttpDeadline deadline = engine::HttpDeadlineIn(ZUB::Http2::AnswerLimit);
    for (int attempt = 0; attempt < Attempts && !engine::HasPassed(deadline); ++attempt) {
        if (co_await Entrance::EntranceReq(deadline)) {
            co_return true;
        }
    }
    co_return false;
}

bool EntranceFlowNode::CheckEntrance(FlowContext& context)
{
    if (Entrance::GetEntranceText(EntranceKey::errorCode).empty()) {
        return true;
    }
    if (context.Code != FlowCode::EntranceError) {
        context.Message = Entrance::GetEntranceText(EntranceKey::errorMsg);
        context.Code = FlowCode::EntranceError;
        context.SetCurrFlowTime(0);
    }
    NetEventMgr::I().Trigger(NetEventType::EntranceError);
    return false;
}

bool EntranceFlowNode::CheckMaintain()
{
    const std::string endText = Entrance::GetEntranceText(EntranceKey::MaintenanceEnd);
    if (endText.empty()) {
        return false;
    }
    // White space around the number is allowed, and anything else fails the flow with a message of our own.
    const std::optional<int64_t> parsed = base::TryParse<int64_t>(endText);
    if (!parsed) {
        throw base::FormatError("the maintenance end is no number: " + endText);
    }
    const int64_t end = *parsed;
    if (end - base::Clock::UnixMilliseconds() <= 0) {
        return false;
    }
    NetEventMgr::I().Trigger(NetEventType::ServerMaintenance, {end, true});
    return true;
}

} // namespace Q7::ScriptCore::BootFlow
