#include "net/messages/MessageMgr.h"

#include "base/bytes/ByteReader.h"
#include "base/json/Json.h"
#include "base/log/Log.h"
#include "base/log/StackTrace.h"
#include "base/object/Immortal.h"
#include "base/text/Format.h"
#include "core/log/D.h"
#include "core/values/TypeName.h"
#include "engine/loop/Time.h"
#include "engine/tasks/MainThread.h"
#include "net/connection/GameServer.h"
#include "net/connection/NetMsgMgr.h"
#include "net/events/NetEventMgr.h"
#include "net/messages/HandlerList.h"
#include "protocol/LogIn.h"
#include "protocol/registry/PType.h"
#include "protocol/text/MessageDump.h"
#include "protocol/wire/CodedOutputStream.h"

#include <atomic>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace QEL {
namespace {

using cspb::IMessage;
using cspb::MessageType;

struct OneShot
{
    CallbackId Id;
    ListenerKey Owner;
    MessageCallback Callback;
    /// In seconds, counted from when its request goes out, and at the earliest from when it was queued.
    double Limit;
    /// When its limit passes, in unscaled frame time.
    double Deadline;
    std::function<void()> OnOverdue;
    /// The request that it waits for: its number, or the message whose send in this frame it is; neither if not given.
    RequestTie Tie;
};

double Now()
{
    return engine::Time::UnscaledTime();
}

void OnNetMsg(const NetMsgMgr::Item& item)
{
    const auto* const payload = std::get_if<PooledMemoryStream>(&item);
    MessageMgr::HandleMessage(payload ? MessageMgr::StreamToMsg(payload->Data()) : std::get<Ptr<IMessage>>(item));
}

/// A request kept back while the connection cannot serve it.
struct HeldRequest
{
    Ptr<IMessage> Message;
    bool CheckSending = false;
    uint64_t Request = 0;
};

/// A payload's tag tells its request and whether its reply was to be marked, for when it comes back unsent.
uint64_t TagOf(uint64_t request, bool checkSending)
{
    return request << 1U | (checkSending ? 1U : 0U);
}

struct Tables
{
    Tables()
    {
        NetMsgMgr::AddListener("MessageMgr", OnNetMsg);
        NetMsgMgr::AddDecoder(MessageMgr::StreamToMsg);
    }

    std::unordered_map<const MessageType*, HandlerList> Handlers; // never shrinks, so a list outlives its dispatch
    std::unordered_map<const MessageType*, std::deque<OneShot>> Callbacks;
    uint64_t LastCallbackId = 0;
    std::map<std::string, double, std::less<>> AwaitedReplies;   // by full name, to the moment its limit passes
    std::set<std::string, std::less<>> Unhandled;                // by full name, each logged once
    std::optional<std::vector<HeldRequest>> Held;                // while a reconnect has not logged in
    size_t HeldUnsent = 0;                                       // at its front, those that an ended connection held
    std::atomic<uint64_t> Requests = 0;                          // counts every Send, of any thread
    std::unordered_map<const IMessage*, uint64_t> SentThisFrame; // each message's last request, for its wait
    cspb::CodedOutputStream Output;
    std::mutex PostedMutex;
    std::set<uint64_t> Posted; // sent from other threads, and not yet out
};

Tables& State()
{
    return Immortal<Tables>();
}

std::string Describe(const ListenerKey& listener)
{
    const Object* const owner = listener.Owner().Get();
    return owner ? FullTypeName(typeid(*owner)) : listener.Name();
}

void LogMessage(const IMessage& message, std::string_view direction)
{
    const std::string_view name = message.Type().FullName;
    try {
        if (MessageMgr::LogMessageHandler(message, name)) {
            return;
        }
        if (const Logger log = D::G("MSG")) {
            log.Dump("MESSAGE", direction, name, cspb::ToJson(message));
        } else {
            D::I().Dump("MESSAGE", direction, name, nullptr);
        }
    } catch (...) {
        D::Exception();
        D::I().Dump("MESSAGE", direction, name, "Exception");
    }
}

/// Whether a wait took the message.
bool RunOneShot(IMessage& message)
{
    const auto queue = State().Callbacks.find(&message.Type());
    if (queue == State().Callbacks.end() || queue->second.empty()) {
        return false;
    }
    const OneShot first = std::move(queue->second.front());
    queue->second.pop_front();
    if (first.Owner.IsExpired()) {
        return false;
    }
    Guarded([&] { first.Callback(message); });
    return true;
}

/// A message that nothing takes is the sign of a handler that is missing or gone: it is said once for each kind, since
/// a server may send it again and again.
void NoteUnhandled(const IMessage& message)
{
    const std::string_view name = message.Type().FullName;
    if (State().Unhandled.emplace(name).second) {
        LogWarning(Concat("[MessageMgr] No handler takes ", name, "; it is dropped, and the next ones without a word"));
    }
}

/// Gives null in place of a message that is only half read: its handlers would take the fields after the fault for
/// their defaults, an error code of 0 among them, and so a broken reply for a good one.
template <class Read>
Ptr<IMessage> ReadOrReport(Read read)
{
    try {
        return read();
    } catch (const std::exception& error) {
        // C++ keeps no trace in the error: this one runs from the decoding out to its caller.
        D::Error("[MessageMgr] Runtime Error: {0}\r\n{1}", error.what(), base::StackTrace());
        return nullptr;
    }
}

Ptr<IMessage> Decoded(Ptr<IMessage> message, ByteSpan body)
{
    message->Decode(body);
    return message;
}

} // namespace

SentMessage MessageMgr::Send(const IMessage& msg, bool checkSending)
{
    const uint64_t request = ++State().Requests;
    if (!engine::MainThread::IsCurrent()) {
        // The connection and the waits belong to the main thread, and the message may be gone by its next update.
        const Ptr<IMessage> copy = msg.Type().Create();
        copy->Decode(msg.ToBytes());
        {
            const std::scoped_lock lock(State().PostedMutex);
            State().Posted.insert(request);
        }
        engine::MainThread::Post([copy, checkSending, request] {
            {
                const std::scoped_lock lock(State().PostedMutex);
                State().Posted.erase(request);
            }
            SendAs(*copy, checkSending, request, false);
        });
        return {.Message = msg, .Request = request};
    }
    SendAs(msg, checkSending, request, true);
    return {.Message = msg, .Request = request};
}

void MessageMgr::SendAs(const IMessage& msg, bool checkSending, uint64_t request, bool isOwn)
{
    Tables& state = State();
    if (isOwn) {
        state.SentThisFrame[&msg] = request;
    }
    for (auto& [type, queue] : state.Callbacks) {
        for (OneShot& callback : queue) {
            if (callback.Tie.Request == 0 && callback.Tie.Message == &msg) {
                callback.Tie = {.Request = request};
            }
        }
    }
    if (state.Held && !cspb::IsServedBeforeLogIn(msg.Type())) {
        // A copy, since the message may lie on its sender's stack or be filled anew for the next request.
        const Ptr<IMessage> copy = msg.Type().Create();
        copy->Decode(msg.ToBytes());
        state.Held->push_back({.Message = copy, .CheckSending = checkSending, .Request = request});
        // Its limit runs from when it goes out.
        if (checkSending) {
            state.AwaitedReplies[GetAckNameByReq(msg.Type().FullName)] = std::numeric_limits<double>::infinity();
        }
        return;
    }
    // Borrowed, because the listeners of a failed send may send in their turn.
    cspb::CodedOutputStream payload = std::move(state.Output);
    payload.Clear();
    MsgToStream(msg, payload);

    LogMessage(msg, "SEND");
    const double now = Now();
    if (checkSending) {
        state.AwaitedReplies[GetAckNameByReq(msg.Type().FullName)] = now + kReplyLimit;
    }
    // The limits of its waits run from now.
    for (auto& [type, queue] : state.Callbacks) {
        for (OneShot& callback : queue) {
            if (callback.Tie.Request == request) {
                callback.Deadline = std::max(callback.Deadline, now + callback.Limit);
            }
        }
    }
    GameServer::I().Send(payload.Written(), msg, TagOf(request, checkSending));
    State().Output = std::move(payload);
}

RequestTie MessageMgr::TieOf(const IMessage& request)
{
    if (const auto sent = State().SentThisFrame.find(&request); sent != State().SentThisFrame.end()) {
        return {.Request = sent->second};
    }
    return {.Message = &request};
}

void MessageMgr::HandleMessage(const Ptr<IMessage>& msg)
{
    if (!msg) {
        return;
    }
    LogMessage(*msg, "RECV");
    Tables& state = State();
    bool isTaken = false;
    if (const auto handlers = state.Handlers.find(&msg->Type()); handlers != state.Handlers.end()) {
        isTaken = handlers->second.Dispatch(*msg);
    }
    isTaken = RunOneShot(*msg) || isTaken;
    // A reply that was awaited is taken by its mark, whether or not a handler reads it.
    if (const auto mark = state.AwaitedReplies.find(msg->Type().FullName); mark != state.AwaitedReplies.end()) {
        state.AwaitedReplies.erase(mark);
        isTaken = true;
    }
    if (!isTaken) {
        NoteUnhandled(*msg);
    }
}

void MessageMgr::AddHandler(const MessageType& type, const ListenerKey& listener, MessageCallback callback)
{
    if (listener.IsNone() || !callback) {
        D::Error("[MessageMgr] MessageMgr.RegisterMsg Failed, Check Params [listener or hook], May be NULL.");
        return;
    }
    HandlerList& handlers = State().Handlers[&type];
    if (handlers.Remove(listener)) {
        D::Error("[MessageMgr] Already Registered. msgId = {0}. listener = {1}", type.FullName, Describe(listener));
    }
    handlers.Add(listener, std::move(callback));
}

void MessageMgr::UnregisterMsg(const MessageType& type, const ListenerKey& listener)
{
    const auto handlers = State().Handlers.find(&type);
    if (handlers == State().Handlers.end()) {
        D::Error("[MessageMgr] Unregister Message '{0}' handle not found", type.FullName);
        return;
    }
    handlers->second.Remove(listener);
}

void MessageMgr::UnregisterMsg(const ListenerKey& listener)
{
    for (auto& [type, handlers] : State().Handlers) {
        handlers.Remove(listener);
    }
}

void MessageMgr::UnregisterAll()
{
    for (auto& [type, handlers] : State().Handlers) {
        handlers.Clear();
    }
    State().Unhandled.clear();
}

CallbackId MessageMgr::AddCallback(const MessageType& type, const ListenerKey& owner, MessageCallback callback,
                                   double limit, std::function<void()> onOverdue, RequestTie tie)
{
    if (!callback) {
        return {};
    }
    const CallbackId id{++State().LastCallbackId};
    State().Callbacks[&type].push_back({.Id = id,
                                        .Owner = owner,
                                        .Callback = std::move(callback),
                                        .Limit = limit,
                                        .Deadline = Now() + limit,
                                        .OnOverdue = std::move(onOverdue),
                                        .Tie = tie});
    return id;
}

void MessageMgr::EndOverdueWaits()
{
    // A message given to a wait ties it to a send of the same frame: in a later one, another message may lie at its
    // place.
    State().SentThisFrame.clear();
    for (auto& [type, queue] : State().Callbacks) {
        for (OneShot& callback : queue) {
            callback.Tie.Message = nullptr;
        }
    }
    // Nor while a reconnect holds the requests back: their limits run from when they go out.
    if (NetMsgMgr::MsgQueueCount() > 0 || State().Held) {
        return;
    }
    Tables& state = State();
    const double now = Now();
    std::vector<std::string_view> overdue;
    std::vector<std::function<void()>> told;
    for (auto& [type, queue] : state.Callbacks) {
        for (auto callback = queue.begin(); callback != queue.end();) {
            if (callback->Deadline > now) {
                ++callback;
                continue;
            }
            overdue.push_back(type->FullName);
            if (callback->OnOverdue) {
                told.push_back(std::move(callback->OnOverdue));
            }
            callback = queue.erase(callback);
        }
    }
    std::vector<std::string> marks;
    for (auto mark = state.AwaitedReplies.begin(); mark != state.AwaitedReplies.end();) {
        if (mark->second > now) {
            ++mark;
            continue;
        }
        marks.push_back(mark->first);
        mark = state.AwaitedReplies.erase(mark);
    }
    if (overdue.empty() && marks.empty()) {
        return;
    }
    for (const std::string_view name : overdue) {
        LogWarning(Concat("[MessageMgr] No ", name, " came within its limit; its wait ends in failure"));
    }
    for (const std::string& name : marks) {
        LogWarning(Concat("[MessageMgr] No ", name, " came within its limit; it is no longer awaited"));
    }
    for (const std::function<void()>& tell : told) {
        Guarded(tell);
    }
    NetEventMgr::I().Trigger(NetEventType::ReplyMissed);
}

void MessageMgr::RemoveCallback(const MessageType& type, CallbackId id)
{
    std::erase_if(State().Callbacks[&type], [id](const OneShot& callback) { return callback.Id == id; });
}

void MessageMgr::DropCallbacks(const MessageType& type)
{
    State().Callbacks.erase(&type);
}

void MessageMgr::DropCallbacks()
{
    State().Callbacks.clear();
}

void MessageMgr::DropCallbacksOfTheLastConnection()
{
    std::set<uint64_t> toGo;
    for (const HeldRequest& request : State().Held.value_or(std::vector<HeldRequest>{})) {
        toGo.insert(request.Request);
    }
    {
        const std::scoped_lock lock(State().PostedMutex);
        toGo.insert(State().Posted.begin(), State().Posted.end());
    }
    for (auto& [type, queue] : State().Callbacks) {
        std::erase_if(queue, [&](const OneShot& callback) { return !toGo.contains(callback.Tie.Request); });
    }
}

bool MessageMgr::IsSending(const MessageType& request)
{
    return State().AwaitedReplies.contains(GetAckNameByReq(request.FullName));
}

void MessageMgr::CleanSendingState(const MessageType& request)
{
    State().AwaitedReplies.erase(GetAckNameByReq(request.FullName));
}

void MessageMgr::ClearAwaitedMarks()
{
    State().AwaitedReplies.clear();
}

void MessageMgr::ResetState()
{
    ClearAwaitedMarks();
    DropCallbacks();
    State().Held.reset();
    State().SentThisFrame.clear();
}

void MessageMgr::HoldRequests()
{
    if (!State().Held) {
        State().Held.emplace();
        State().HeldUnsent = 0;
    }
}

void MessageMgr::HoldUnsent(const std::vector<UnsentFrame>& unsent)
{
    Tables& state = State();
    if (!state.Held) {
        if (!unsent.empty()) {
            LogWarning(Concat("[MessageMgr] ", unsent.size(),
                              " requests that never went out are dropped: no reconnect"
                              " holds them"));
        }
        return;
    }
    for (const UnsentFrame& frame : unsent) {
        const Ptr<IMessage> message = StreamToMsg(frame.Payload);
        // The new connection makes its own log-in and heartbeat.
        if (!message || cspb::IsServedBeforeLogIn(message->Type())) {
            continue;
        }
        const bool checkSending = (frame.Tag & 1U) != 0;
        const uint64_t request = frame.Tag >> 1U;
        // Ahead of what was held since the reconnect began, which was asked later.
        state.Held->insert(state.Held->begin() + static_cast<ptrdiff_t>(state.HeldUnsent++),
                           {.Message = message, .CheckSending = checkSending, .Request = request});
        if (checkSending) {
            state.AwaitedReplies[GetAckNameByReq(message->Type().FullName)] = std::numeric_limits<double>::infinity();
        }
    }
}

bool MessageMgr::IsHoldingRequests()
{
    return State().Held.has_value();
}

void MessageMgr::SendHeld()
{
    const std::optional<std::vector<HeldRequest>> held = std::exchange(State().Held, std::nullopt);
    // Each keeps its number, which its waits and, should this connection end before it is out, its tag carry.
    for (const HeldRequest& request : held.value_or(std::vector<HeldRequest>{})) {
        SendAs(*request.Message, request.CheckSending, request.Request, false);
    }
    // A wait that belongs to no request may have been queued behind the reconnect's connect, for a request that goes
    // out only now.
    const double limit = Now() + kReplyLimit;
    for (auto& [type, queue] : State().Callbacks) {
        for (OneShot& callback : queue) {
            if (callback.Tie.Request == 0 && callback.Deadline != std::numeric_limits<double>::infinity()) {
                callback.Deadline = std::max(callback.Deadline, limit);
            }
        }
    }
}

std::string MessageMgr::GetAckNameByReq(std::string_view name)
{
    constexpr std::string_view kRequestEnding = "Req";
    if (!name.ends_with(kRequestEnding)) {
        D::Error("[MessageMgr] GetAckNameByReq: REQ NAME {0} must end with Req", name);
        return "";
    }
    name.remove_suffix(kRequestEnding.size());
    return std::string(name) + "Ack";
}

std::string_view MessageMgr::GetMsgName(const IMessage& msg, bool full)
{
    return full ? msg.Type().FullName : msg.Type().Name;
}

void MessageMgr::MsgToStream(const IMessage& msg, cspb::CodedOutputStream& stream)
{
    stream.WriteFixed(cspb::PType::MsgName2ID(msg.Type().Name));
    msg.Encode(stream);
}

Ptr<IMessage> MessageMgr::StreamToMsg(ByteSpan payload)
{
    return ReadOrReport([payload] {
        const uint32_t id = ByteReader(payload).ReadUInt32();
        return Decoded(cspb::PType::InstantiateMsg(id), payload.subspan(MsgIDSize));
    });
}

Ptr<IMessage> MessageMgr::BytesToMsgByType(const MessageType& type, ByteSpan body)
{
    return ReadOrReport([&] { return Decoded(type.Create(), body); });
}

} // namespace QEL
