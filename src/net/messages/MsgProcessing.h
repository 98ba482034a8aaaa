#pragma once

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "net/messages/MessageMgr.h"

namespace QEL {

/// Waits for the next message of a type. Main thread only.
///
///     const Ptr<cspb::ServersAck> ack = co_await MsgProcessing::Wait<cspb::ServersAck>(MessageMgr::Send(request));
///     MsgProcessing::Wait(MessageMgr::Send(request), this, &Shop::OnBought);
///
/// The request is not sent here: it tells which one the wait belongs to, what `Send` gave for it or the message itself,
/// sent in the same frame, before the wait or after it. Sending first is safe, since messages are dispatched
/// by the frame update alone. Waits of one type are served in order, one message each. A new connection cancels them
/// all but those of the requests still to go out on it, as those that a reconnect holds back to send again; the
/// reply's limit (`MessageMgr::kReplyLimit`), counted from when its request goes out, ends a wait that has no time of
/// its own.
class MsgProcessing
{
public:
    /// Gives null once the reply's limit has passed.
    template <class Reply>
    static Task<Ptr<Reply>> Wait(const auto& req)
    {
        return Typed<Reply>(Enqueue(Reply::kType, true, MessageMgr::TieOf(req)).first);
    }

    /// Gives null after `timeout` seconds of scaled time. A wait that its token cancels still uses up one message.
    template <class Reply>
    static Task<Ptr<Reply>> Wait(const auto& req, float timeout, CancellationToken cancellationToken = {})
    {
        return Typed<Reply>(NextWithin(&Reply::kType, timeout, std::move(cancellationToken), MessageMgr::TieOf(req)));
    }

    /// The callback has any form that `MessageMgr::RegisterMsg` takes, and is skipped if its owner is gone.
    template <class Named = void, std::convertible_to<ListenerKey> Owner, class Handler>
    static void Wait(const auto& req, const Owner& owner, Handler onMessageReceived)
    {
        using Reply = detail::HandledMessage<Named, Handler>;
        Call(Reply::kType, owner, detail::BindMessageHandler<Reply>(owner, std::move(onMessageReceived)),
             MessageMgr::TieOf(req));
    }

private:
    using Arrival = Task<Ptr<cspb::IMessage>>;

    /// Without a limit, the task ends only with its message or its connection.
    static std::pair<Arrival, CallbackId> Enqueue(const cspb::MessageType& type, bool isLimited, RequestTie tie);
    static Arrival NextWithin(const cspb::MessageType* type, float timeout, CancellationToken token, RequestTie tie);
    static void Call(const cspb::MessageType& type, const ListenerKey& owner, MessageCallback callback, RequestTie tie);

    template <class Reply>
    static Task<Ptr<Reply>> Typed(Arrival arrival)
    {
        const Ptr<cspb::IMessage> message = co_await arrival;
        co_return message.template As<Reply>();
    }
};

} // namespace QEL
