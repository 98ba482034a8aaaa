#pragma once

#include "base/object/CallbackList.h"
#include "core/events/ListenerKey.h"
#include "net/messages/MessageHandler.h"
#include "net/transport/IConnection.h"

#include <concepts>
#include <functional>
#include <string>
#include <string_view>

namespace QEL {

/// What `MessageMgr::Send` gives: the message sent, and the number of its request, which ties the wait for its reply to
/// it (`MsgProcessing::Wait`).
struct SentMessage
{
    const cspb::IMessage& Message;
    uint64_t Request = 0;

    operator const cspb::IMessage&() const { return Message; } // NOLINT(google-explicit-constructor)
};

/// Which request a wait belongs to: its number, or the message object whose next send it is.
struct RequestTie
{
    uint64_t Request = 0;
    const cspb::IMessage* Message = nullptr;
};

/// Where typed messages meet the connection to the game server. Main thread only, unless noted.
///
///     MessageMgr::RegisterMsg(this, &Queues::OnChanged);              // void OnChanged(const cspb::PlayerQueueNtf&)
///     MessageMgr::RegisterMsg(this, &Login::OnAck);                   // void OnAck(const Ptr<cspb::LoginAck>&)
///     MessageMgr::RegisterMsg<cspb::PowerNtf>(this, &Hud::Refresh);   // void Refresh()
///     MessageMgr::UnregisterMsg(this);
///
///     cspb::GMReq request;
///     request.args = {"wood", "100"};
///     MessageMgr::Send(request);
///
/// A received message reaches all handlers of its type in the order of their registration, then the oldest one-shot
/// callback, and then clears its awaited mark. To await a reply, see `MsgProcessing`.
///
/// Every reply that is awaited has a limit, `kReplyLimit` unless a timed wait sets its own: a mark, a one-shot
/// callback and a wait without a time of its own end once it has passed without their message. The game then hears
/// `ReplyMissed`, which calls for the reconnect as a lost connection does, since a server that leaves a request
/// unanswered has lost what the client asked of it.
class MessageMgr
{
public:
    static constexpr size_t MsgIDSize = 4;
    /// In seconds of unscaled frame time: as long as the log-in waits for the game server's answer.
    static constexpr double kReplyLimit = 10;

    /// Answers true for a message, given with its full name, that is to stay out of the message log.
    static inline Callback<bool(const cspb::IMessage&, std::string_view)> LogMessageHandler;

    /// With `checkSending` the reply is marked as awaited, until it comes or its limit passes. A message that cannot go
    /// out raises `MessageSendFailed`.
    /// Throws std::out_of_range for a class that is not registered.
    /// Any thread: from another than the main thread, a copy goes out in the main thread's next update, and what is
    /// given ties a wait to it all the same.
    static SentMessage Send(const cspb::IMessage& msg, bool checkSending = false);

    /// A wait is tied to this request by the message it is given, in the same frame.
    template <std::derived_from<cspb::IMessage> Message>
    static Ptr<Message> Send(const Ptr<Message>& msg, bool checkSending = false)
    {
        Send(*msg, checkSending);
        return msg;
    }

    /// A listener has one handler per type; a second is an error and replaces the first. The handler is skipped once
    /// the listener's object is gone.
    template <class Named = void, class Listener, class Handler>
    static void RegisterMsg(const Listener& listener, Handler handler)
    {
        using Message = detail::HandledMessage<Named, Handler>;
        AddHandler(Message::kType, listener, detail::BindMessageHandler<Message>(listener, std::move(handler)));
    }

    template <class Message>
    static void UnregisterMsg(const ListenerKey& listener)
    {
        UnregisterMsg(Message::kType, listener);
    }
    static void UnregisterMsg(const cspb::MessageType& type, const ListenerKey& listener);
    /// Removes the listener from every type.
    static void UnregisterMsg(const ListenerKey& listener);

    /// Queues a callback for one message of the type. If the owner is gone by then, it still uses that message up.
    /// It belongs to no request, so a new connection drops it, as does the reply's limit; a wait given its request
    /// (`MsgProcessing::Wait`) is kept with a request that is held back to go out on the new connection.
    template <class Named = void, class Owner, class Handler>
    static void RegisterCallback(const Owner& owner, Handler handler)
    {
        using Message = detail::HandledMessage<Named, Handler>;
        AddCallback(Message::kType, owner, detail::BindMessageHandler<Message>(owner, std::move(handler)));
    }

    /// Drops all queued callbacks of the type, whoever queued them.
    template <class Message>
    static void UnRegisterCallback()
    {
        DropCallbacks(Message::kType);
    }

    /// Whether the reply to a request of this class is marked as awaited. The marks last until the next log-in.
    template <class Request>
    static bool IsSending()
    {
        return IsSending(Request::kType);
    }

    template <class Request>
    static void CleanSendingState()
    {
        CleanSendingState(Request::kType);
    }

    /// "cspb.LoginReq" gives "cspb.LoginAck". A name with another ending is an error and gives "".
    static std::string GetAckNameByReq(std::string_view name);
    static std::string_view GetMsgName(const cspb::IMessage& msg, bool full);

    /// Logs and dispatches a message as if it had been received.
    static void HandleMessage(const Ptr<cspb::IMessage>& msg);

    /// Appends the payload of one frame: the id, then the body. Any thread.
    static void MsgToStream(const cspb::IMessage& msg, cspb::CodedOutputStream& stream);
    /// Logs the fault and gives null unless the whole payload can be read. Any thread.
    static Ptr<cspb::IMessage> StreamToMsg(ByteSpan payload);

    /// The same for a body without its id.
    template <class Message>
    static Ptr<Message> BytesToMsgByType(ByteSpan body)
    {
        return BytesToMsgByType(Message::kType, body).template As<Message>();
    }

    /// Removes every listener's handlers, as a new process has none: for a test that registered its own, once the
    /// modules have ended.
    static void UnregisterAll();

    /// Ends the marks, callbacks and waits whose limit has passed, and raises `ReplyMissed` for them; while received
    /// messages still wait in the queue, one of them may be the reply, and nothing ends. Called by every frame update
    /// of the connection, after the messages.
    static void EndOverdueWaits();

    static void ClearAwaitedMarks();
    /// The tasks that wait on them end cancelled.
    static void DropCallbacks();
    /// For a new connect: the same, but for the waits of the requests that are still to go out, on the new connection:
    /// those held back, and those sent from another thread and not yet out.
    static void DropCallbacksOfTheLastConnection();

    /// The request that a wait given this message belongs to: the message's send in this frame, before the wait or
    /// after it.
    static RequestTie TieOf(const cspb::IMessage& request);
    static RequestTie TieOf(const SentMessage& request) { return {.Request = request.Request}; }
    template <class Message>
    static RequestTie TieOf(const Ptr<Message>& request)
    {
        return request ? TieOf(static_cast<const cspb::IMessage&>(*request)) : RequestTie{};
    }
    /// Does both, and drops the requests held back.
    static void ResetState();

    /// From a reconnect's start until its log-in, a request that speaks for a player is held back instead of sent,
    /// since the new connection would refuse it before its log-in (`cspb::IsServedBeforeLogIn` tells the log-in's own
    /// requests, which still go). A held request marked as awaited is marked at once.
    static void HoldRequests();
    static bool IsHoldingRequests();
    /// Holds back, ahead of what was held since, what a connection that ended had not got out
    /// (`GameServer::TakeUnsent`): it never reached the server, so it goes out again, with its mark and its wait. The
    /// log-in's own requests do not: the reconnect makes its own. Without a reconnect that holds the requests, they are
    /// dropped.
    static void HoldUnsent(const std::vector<UnsentFrame>& unsent);
    /// Sends what was held back, in its order and with its marks, and holds no more: for the log-in.
    static void SendHeld();

private:
    friend class MsgProcessing;

    static void AddHandler(const cspb::MessageType& type, const ListenerKey& listener, MessageCallback callback);
    /// `onOverdue` runs when `limit` seconds pass first, counted from when its request goes out and at the earliest
    /// from now; a limit of infinity is none.
    static CallbackId AddCallback(const cspb::MessageType& type, const ListenerKey& owner, MessageCallback callback,
                                  double limit = kReplyLimit, std::function<void()> onOverdue = {},
                                  RequestTie tie = {});
    /// Sends as the request of this number; `isOwn` when the caller gave the message, not a copy of it.
    static void SendAs(const cspb::IMessage& msg, bool checkSending, uint64_t request, bool isOwn);
    static void RemoveCallback(const cspb::MessageType& type, CallbackId id);
    static void DropCallbacks(const cspb::MessageType& type);
    static bool IsSending(const cspb::MessageType& request);
    static void CleanSendingState(const cspb::MessageType& request);
    static Ptr<cspb::IMessage> BytesToMsgByType(const cspb::MessageType& type, ByteSpan body);
};

} // namespace QEL
