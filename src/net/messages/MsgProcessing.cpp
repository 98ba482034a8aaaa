#include "net/messages/MsgProcessing.h"

#include "core/log/D.h"
#include "engine/tasks/Combine.h"
#include "engine/tasks/CompletionSource.h"
#include "engine/tasks/Wait.h"

#include <cmath>

namespace QEL {

std::pair<MsgProcessing::Arrival, CallbackId> MsgProcessing::Enqueue(const cspb::MessageType& type)
{
    // The callback holds the only lasting copy of the source, so dropping it cancels the task.
    const CompletionSource<Ptr<cspb::IMessage>> source;
    const auto complete = [source](cspb::IMessage& message) { source.TrySetResult(&message); };
    return {source.GetTask(), MessageMgr::AddCallback(type, nullptr, complete)};
}

MsgProcessing::Arrival MsgProcessing::NextWithin(const cspb::MessageType* type, float timeout, CancellationToken token)
{
    const auto [arrival, callback] = Enqueue(*type);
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

void MsgProcessing::Call(const cspb::MessageType& type, const ListenerKey& owner, MessageCallback callback)
{
    if (!callback) {
        D::Error("[MessageMgr] Null message receive callback");
        return;
    }
    MessageMgr::AddCallback(type, owner, std::move(callback));
}

} // namespace QEL
