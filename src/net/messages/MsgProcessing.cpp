#include "net/messages/MsgProcessing.h"

#include "core/log/D.h"
#include "engine/tasks/Combine.h"
#include "engine/tasks/CompletionSource.h"
#include "engine/tasks/Wait.h"

#include <cmath>
#include <limits>

namespace QEL {

std::pair<MsgProcessing::Arrival, CallbackId> MsgProcessing::Enqueue(const cspb::MessageType& type, bool isLimited,
                                                                     RequestTie tie)
{
    // The callback holds the only lasting copies of the source, so dropping it cancels the task; the reply's limit
    // ends it with nothing.
    const CompletionSource<Ptr<cspb::IMessage>> source;
    const auto complete = [source](cspb::IMessage& message) { source.TrySetResult(&message); };
    if (!isLimited) {
        return {source.GetTask(),
                MessageMgr::AddCallback(type, nullptr, complete, std::numeric_limits<double>::infinity(), {}, tie)};
    }
    const auto overdue = [source] { source.TrySetResult(nullptr); };
    return {source.GetTask(), MessageMgr::AddCallback(type, nullptr, complete, MessageMgr::kReplyLimit, overdue, tie)};
}

MsgProcessing::Arrival MsgProcessing::NextWithin(const cspb::MessageType* type, float timeout, CancellationToken token,
                                                 RequestTie tie)
{
    // Its own time is its limit.
    const auto [arrival, callback] = Enqueue(*type, false, tie);
    const CancellationSource timer(token);
    arrival.OnCompleted([timer] { timer.Cancel(); });

    const double wholeMilliseconds = std::trunc(timeout * 1000);
    const Task<> expiry = AsTask(Delay(wholeMilliseconds / 1000, timer.Token()));
    co_await WhenAny({UntilCancelled(arrival, token), expiry});

    // Only this wait's own callback goes: dropping the type's whole queue would end the other waits for the type
    // with nothing, though their messages came in time.
    MessageMgr::RemoveCallback(*type, callback);
    co_return arrival.IsCompleted() ? arrival.Result() : nullptr;
}

void MsgProcessing::Call(const cspb::MessageType& type, const ListenerKey& owner, MessageCallback callback,
                         RequestTie tie)
{
    if (!callback) {
        D::Error("[MessageMgr] Null message receive callback");
        return;
    }
    MessageMgr::AddCallback(type, owner, std::move(callback), MessageMgr::kReplyLimit, {}, tie);
}

} // namespace QEL
