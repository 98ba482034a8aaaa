#pragma once

#include "base/crypto/RsaKey.h"
#include "base/files/WakeSignal.h"
#include "protocol/IMessage.h"
#include "sandbox/game/GameFaults.h"
#include "sandbox/game/Listener.h"
#include "sandbox/game/Session.h"

#include <deque>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace sandbox {

/// The game server's TCP end: the key exchange, the frames, and a table of handlers by message class. It shares no
/// transport code with the client, so that each checks the other. Any thread may call it.
///
/// It listens from its construction and serves from `Open`, which its owner calls once every handler is in place: a
/// client that comes in between waits, and its first request is answered as any other. A request that no handler
/// takes is answered with an error (see `kNoHandler`).
///
/// Handlers, ticks and the actions given to `Run` take turns under one lock, so the game logic needs none of its own.
///
///     host.On<cspb::GMReq>([](Session& session, const cspb::GMReq& request) { session.Send(cspb::GMAck()); });
class GameHost
{
public:
    /// Takes the port if it is given and free, else one that the system picks; without a key it makes one.
    explicit GameHost(int port = 0, std::optional<RsaKey> key = std::nullopt);
    ~GameHost();

    /// The error code (`ErrCodeFramework`, which the client words "Something went wrong") of the answer to a request
    /// that no handler takes, where its answer has one; any other is answered with the server's error log, which the
    /// client logs and shows.
    static constexpr int kNoHandler = 1019;

    static std::string Address() { return "127.0.0.1"; }
    int Port() const { return m_Listener.Port(); }
    /// As the "RSAKeyValue" document that the client's settings hold.
    std::string PublicKey() const;
    const RsaKey& Key() const { return m_Key; }

    /// Starts to serve, and to take the connections that have waited since the construction.
    void Open();
    /// Whether a connection waits to be taken: before `Open`, one that came while the host started.
    bool HasWaitingConnection() const { return m_Listener.HasWaiting(); }

    /// From now on, a request on a connection that has not logged in (see `Session::PlayerId`), unless it is one of the
    /// log-in's own (`cspb::IsServedBeforeLogIn`), reaches no handler and is answered with an error, as one that no
    /// handler takes: there is no player yet, nor a city, for a service to serve. Its owner calls it once the log-in's
    /// handlers are in place.
    void RequireLogIn();

    /// Replaces the handler of the class.
    template <class Message, class Handler>
    void On(Handler handler)
    {
        SetHandler(Message::kType,
                   [handler = std::move(handler)](Session& session, const cspb::IMessage& message) mutable {
                       handler(session, static_cast<const Message&>(message));
                   });
    }

    template <class Message, class Owner>
    void On(Owner* owner, void (Owner::*method)(Session&, const Message&))
    {
        On<Message>(std::bind_front(method, owner));
    }

    void OnTick(std::function<void()> tick);
    /// Lets the simulation catch up with the clock, on the caller's thread.
    void Tick();
    /// Runs `action` in turn with the handlers, so that a test can read or change what they use.
    void Run(const std::function<void()>& action);

    /// Does nothing while the player is offline.
    void SendTo(int64_t playerId, const cspb::IMessage& message);
    void Broadcast(const cspb::IMessage& message);
    /// Visits the open sessions: `host.ForEachSession(&Session::Reset)`.
    void ForEachSession(const std::function<void(Session&)>& visit);

    /// `SetFaults({})` mends them all.
    void SetFaults(const GameFaults& faults);
    GameFaults Faults() const;

    /// The last messages received, oldest first.
    std::vector<Ptr<cspb::IMessage>> Journal() const;
    void ClearJournal();

    template <class Message>
    std::vector<Ptr<Message>> Received() const
    {
        std::vector<Ptr<Message>> messages;
        for (const Ptr<cspb::IMessage>& message : Journal()) {
            if (&message->Type() == &Message::kType) {
                messages.push_back(message.As<Message>());
            }
        }
        return messages;
    }

    /// The counters of the connection that comes from this port, for comparing with the client's.
    SessionTraffic TrafficOf(int clientPort) const;

    /// Drops the connections, and returns once no handler runs any more.
    void Stop();

private:
    using MessageHandler = std::function<void(Session&, const cspb::IMessage&)>;

    void SetHandler(const cspb::MessageType& type, MessageHandler handler);
    void Serve(const std::stop_token& stop);
    void WaitForWork();
    void Receive(Session& session);
    void Dispatch(Session& session, ByteSpan payload);
    void AnswerUnhandled(Session& session, const cspb::IMessage& request);
    /// Answers a request with an error: its answer with `kNoHandler` and the request's id where that answer carries an
    /// error code, otherwise the server's error log, which says `why`. Anything but a request goes unanswered.
    void Refuse(Session& session, const cspb::IMessage& request, std::string_view why);
    void Flush();

    const RsaKey m_Key;
    Listener m_Listener;
    WakeSignal m_Wake;

    mutable std::recursive_mutex m_Mutex;
    std::list<Session> m_Sessions;
    std::map<const cspb::MessageType*, MessageHandler> m_Handlers;
    /// The classes that no handler took, each logged once.
    std::set<const cspb::MessageType*> m_Unhandled;
    /// Whether a connection must log in before any other request is served.
    bool m_RequiresLogIn = false;
    std::vector<std::function<void()>> m_Ticks;
    std::deque<Ptr<cspb::IMessage>> m_Journal;
    GameFaults m_Faults;

    std::jthread m_Thread;
};

} // namespace sandbox
