/*
 * Serves the game's connections on one thread, which sleeps in `poll`, then takes the lock for a
 * turn: accept clients, read and dispatch their frames, write what is queued, drop ended sessions.
 * Other threads reach the sessions through `Run`, which raises `m_Wake` when it leaves something
 * for the serving thread to do. `m_Mutex` guards the sessions, handlers, ticks, journal and
 * faults; it is recursive, so a handler or tick may itself call `SendTo` or `Broadcast`.
 */
#include "sandbox/game/GameHost.h"

#include "base/bytes/ByteReader.h"
#include "base/bytes/Encoding.h"
#include "base/log/Log.h"
#include "base/text/Format.h"
#include "protocol/LogIn.h"
#include "protocol/RegisterTypes.h"
#include "protocol/messages/player.h"
#include "protocol/registry/PType.h"
#include "protocol/text/MessageDump.h"

#include <poll.h>

namespace sandbox {
namespace {

constexpr int kKeyBits = 1024;
constexpr size_t kJournalLength = 10'000;

// Writes seven bits a byte, lowest first, with the top bit set on all but the last: 8032 becomes
// E0 3E.
void AppendVarint(Bytes& bytes, uint64_t value)
{
    for (; value >= 0x80; value >>= 7) {
        bytes.push_back(static_cast<uint8_t>(value | 0x80));
    }
    bytes.push_back(static_cast<uint8_t>(value));
}

/// The fields of an answer that the protocol gives the same numbers in every message: the id of the request that it
/// answers, of eight bytes, and its error code.
Bytes ErrorFields(int64_t requestId, int32_t errorCode)
{
    constexpr uint32_t kRequestIdField = 1001;
    constexpr uint32_t kErrorCodeField = 1004;
    Bytes bytes;
    // A tag is the field number shifted by three, plus the wire type: 1 for eight fixed bytes,
    // lowest first, and 0 for a varint.
    AppendVarint(bytes, kRequestIdField << 3 | 1);
    for (int shift = 0; shift < 64; shift += 8) {
        bytes.push_back(static_cast<uint8_t>(static_cast<uint64_t>(requestId) >> shift));
    }
    AppendVarint(bytes, kErrorCodeField << 3);
    // Widened with its sign first, as the protocol buffer encoding asks of a negative int32.
    AppendVarint(bytes, static_cast<uint64_t>(static_cast<int64_t>(errorCode)));
    return bytes;
}

} // namespace

GameHost::GameHost(int port, std::optional<RsaKey> key)
    : m_Key(key ? std::move(*key) : RsaKey::Generate(kKeyBits)), m_Listener(port)
{
    cspb::RegisterTypes();
}

void GameHost::Open()
{
    const std::scoped_lock lock(m_Mutex);
    if (!m_Thread.joinable()) {
        m_Thread = std::jthread([this](const std::stop_token& stop) { Serve(stop); });
    }
}

GameHost::~GameHost()
{
    Stop();
}

std::string GameHost::PublicKey() const
{
    return Format("<RSAKeyValue><Modulus>{0}</Modulus><Exponent>{1}</Exponent></RSAKeyValue>",
                  ToBase64(m_Key.Modulus()), ToBase64(m_Key.Exponent()));
}

void GameHost::SetHandler(const cspb::MessageType& type, MessageHandler handler)
{
    const std::scoped_lock lock(m_Mutex);
    // The key is the address of the type, so `Dispatch` finds a handler only by the very object
    // that `Type()` refers to.
    m_Handlers[&type] = std::move(handler);
}

void GameHost::OnTick(std::function<void()> tick)
{
    const std::scoped_lock lock(m_Mutex);
    m_Ticks.push_back(std::move(tick));
}

void GameHost::Tick()
{
    Run([this] {
        for (const std::function<void()>& tick : m_Ticks) {
            Guarded(tick);
        }
    });
}

void GameHost::Run(const std::function<void()>& action)
{
    const std::scoped_lock lock(m_Mutex);
    action();
    // The serving thread may be asleep in a `poll` that does not watch for room to write. Without
    // the wake, new output and closed sessions would wait for some other event.
    if (std::ranges::any_of(m_Sessions,
                            [](const Session& session) { return session.HasOutput() || !session.IsOpen(); })) {
        m_Wake.Raise();
    }
}

void GameHost::SendTo(int64_t playerId, const cspb::IMessage& message)
{
    ForEachSession([&](Session& session) {
        if (session.PlayerId == playerId) {
            session.Send(message);
        }
    });
}

void GameHost::Broadcast(const cspb::IMessage& message)
{
    ForEachSession([&](Session& session) { session.Send(message); });
}

void GameHost::ForEachSession(const std::function<void(Session&)>& visit)
{
    Run([&] {
        for (Session& session : m_Sessions) {
            if (session.IsOpen()) {
                visit(session);
            }
        }
    });
}

void GameHost::SetFaults(const GameFaults& faults)
{
    const std::scoped_lock lock(m_Mutex);
    m_Faults = faults;
    m_Listener.SetListening(!faults.IsDown);
    // Makes `WaitForWork` choose anew what to watch. A stalled host watches nothing but this
    // signal, so it would not notice the end of the stall.
    m_Wake.Raise();
}

GameFaults GameHost::Faults() const
{
    const std::scoped_lock lock(m_Mutex);
    return m_Faults;
}

std::vector<Ptr<cspb::IMessage>> GameHost::Journal() const
{
    const std::scoped_lock lock(m_Mutex);
    return {m_Journal.begin(), m_Journal.end()};
}

void GameHost::ClearJournal()
{
    const std::scoped_lock lock(m_Mutex);
    m_Journal.clear();
}

SessionTraffic GameHost::TrafficOf(int clientPort) const
{
    const std::scoped_lock lock(m_Mutex);
    for (const Session& session : m_Sessions) {
        if (session.m_ClientPort == clientPort && session.IsOpen()) {
            return {.IsOpen = true, .FramesHandled = session.m_FramesHandled, .FramesSent = session.m_FramesSent};
        }
    }
    return {};
}

// Not to be called from a handler or inside `Run`: the serving thread needs the lock to finish its
// turn, and cannot join itself.
void GameHost::Stop()
{
    if (!m_Thread.joinable()) {
        return;
    }
    m_Thread.request_stop();
    // Comes after the stop request, or the thread could wake, find no request and sleep again.
    m_Wake.Raise();
    m_Thread.join();
    SetFaults({.IsDown = true});
    Run([this] { m_Sessions.clear(); });
}

void GameHost::Serve(const std::stop_token& stop)
{
    while (!stop.stop_requested()) {
        WaitForWork();

        const std::scoped_lock lock(m_Mutex);
        if (!m_Faults.IsStalled) {
            while (std::optional<Listener::Client> client = m_Listener.Accept()) {
                m_Sessions.emplace_back(std::move(client->Socket), client->Port);
            }
            for (Session& session : m_Sessions) {
                Receive(session);
            }
            // Comes after all sessions were read, so that what a handler sent to another session
            // goes out in the same turn.
            Flush();
        }
        m_Sessions.remove_if([](const Session& session) { return session.m_State == Session::State::Ended; });
    }
}

void GameHost::WaitForWork()
{
    std::vector<pollfd> watched{{.fd = m_Wake.Get(), .events = POLLIN}};
    // The lock ends with this statement, so that others can use the host while `poll` sleeps.
    // Stalled sockets are left out, since their unread data would make `poll` return at once, over
    // and over.
    if (const std::scoped_lock lock(m_Mutex); !m_Faults.IsStalled) {
        if (!m_Faults.IsDown) {
            watched.push_back({.fd = m_Listener.Get(), .events = POLLIN});
        }
        for (const Session& session : m_Sessions) {
            // Room to write is watched only while there is output; an idle socket nearly always
            // has room and would keep the thread spinning.
            const auto events = static_cast<short>(POLLIN | (session.HasOutput() ? POLLOUT : 0));
            watched.push_back({.fd = session.m_Socket.Get(), .events = events});
        }
    }
    poll(watched.data(), watched.size(), -1);
    // Cleared before the turn takes the lock: a signal raised later stays up and ends the next
    // `poll` at once.
    m_Wake.Clear();
}

void GameHost::Receive(Session& session)
{
    try {
        session.Read();
        // One read may bring several frames. An exception, also from decoding a message in
        // `Dispatch`, closes this session alone.
        while (const std::optional<Bytes> payload = session.NextPayload(m_Key, m_Faults)) {
            Dispatch(session, *payload);
            ++session.m_FramesHandled;
        }
    } catch (const std::exception& error) {
        LogWarning(Concat("[Sandbox] dropping a client that breaks the protocol: ", error.what()));
        session.Close();
    }
}

void GameHost::Dispatch(Session& session, ByteSpan payload)
{
    const uint32_t id = ByteReader(payload).ReadUInt32();
    Ptr<cspb::IMessage> message;
    try {
        message = cspb::PType::InstantiateMsg(id);
    } catch (const std::out_of_range&) {
        // A client of another build may know messages that this one does not: it hears of it, and goes on.
        LogWarning(Concat("[Sandbox] a client sent a message of the id ", id, ", which no message has"));
        cspb::ServerLogNtf log;
        log.level = "error";
        log.logMsg = Concat("The server knows no message of the id ", id);
        session.Send(log);
        return;
    }
    message->Decode(payload.subspan(sizeof(uint32_t)));

    m_Journal.push_back(message);
    if (m_Journal.size() > kJournalLength) {
        m_Journal.pop_front();
    }
    // Tested before the handlers are looked up, so a request without a handler is refused here too
    // and not noted in `m_Unhandled`.
    if (m_RequiresLogIn && session.PlayerId == 0 && message->Type().Name.ends_with("Req") &&
        !cspb::IsServedBeforeLogIn(message->Type())) {
        Refuse(session, *message,
               Concat("The server serves ", message->Type().FullName, " only once the connection has logged in"));
    } else if (const auto handler = m_Handlers.find(&message->Type()); handler != m_Handlers.end()) {
        // A handler that fails before it has answered would leave its request waiting for ever: it is refused.
        const uint64_t sent = session.m_FramesSent;
        // If the count of sent frames has moved, the handler has already sent something on this
        // session, and no refusal is added.
        if (!Guarded([&] { handler->second(session, *message); }) && session.m_FramesSent == sent) {
            Refuse(session, *message, Concat("The server failed to serve ", message->Type().FullName));
        }
    } else {
        AnswerUnhandled(session, *message);
    }
}

void GameHost::RequireLogIn()
{
    const std::scoped_lock lock(m_Mutex);
    m_RequiresLogIn = true;
}

void GameHost::AnswerUnhandled(Session& session, const cspb::IMessage& request)
{
    if (m_Unhandled.insert(&request.Type()).second) {
        LogWarning(Concat("[Sandbox] no handler takes ", request.Type().FullName, ", which is answered with an error"));
    }
    Refuse(session, request, Concat("The server has no handler for ", request.Type().FullName));
}

void GameHost::Refuse(Session& session, const cspb::IMessage& request, std::string_view why)
{
    const std::string_view name = request.Type().Name;
    // Only a request waits for an answer.
    if (!name.ends_with("Req")) {
        return;
    }
    Ptr<cspb::IMessage> answer;
    try {
        // "GMReq" loses its last three letters and becomes "GMAck". If no such message exists,
        // `answer` stays empty and the error log is sent instead.
        answer = cspb::PType::InstantiateMsg(cspb::PType::MsgName2ID(Concat(name.substr(0, name.size() - 3), "Ack")));
    } catch (const std::out_of_range&) {
    }
    // An answer that carries an error code carries the id of its request too, under the same numbers in every
    // message that has them.
    if (answer && cspb::ToJson(*answer).Contains("errCode")) {
        // Decodes just these two fields into the new answer. A request without a "requestID" is
        // answered with 0.
        answer->Decode(ErrorFields(cspb::ToJson(request).Get("requestID").Int64Or(0), kNoHandler));
        session.Send(*answer);
        return;
    }
    cspb::ServerLogNtf log;
    log.level = "error";
    log.logMsg = std::string(why);
    session.Send(log);
}

void GameHost::Flush()
{
    for (Session& session : m_Sessions) {
        if (session.m_State != Session::State::Ended) {
            // With a limit on the write size, output may be left over; `HasOutput` then has
            // `WaitForWork` watch for room, and a later turn goes on.
            session.Write(m_Faults.WriteSize);
        }
    }
}

} // namespace sandbox
