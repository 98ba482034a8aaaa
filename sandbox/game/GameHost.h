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
#include <thread>
#include <vector>

namespace sandbox {

/// The game server's TCP end: the key exchange, the frames, and a table of handlers by message class. It shares no
/// transport code with the client, so that each checks the other. Any thread may call it.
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

    static std::string Address() { return "127.0.0.1"; }
    int Port() const { return m_Listener.Port(); }
    /// As the "RSAKeyValue" document that the client's settings hold.
    std::string PublicKey() const;
    const RsaKey& Key() const { return m_Key; }

    /// Replaces the handler of the class. A message without one is only noted in the journal.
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
    void Flush();

    const RsaKey m_Key;
    Listener m_Listener;
    WakeSignal m_Wake;

    mutable std::recursive_mutex m_Mutex;
    std::list<Session> m_Sessions;
    std::map<const cspb::MessageType*, MessageHandler> m_Handlers;
    std::vector<std::function<void()>> m_Ticks;
    std::deque<Ptr<cspb::IMessage>> m_Journal;
    GameFaults m_Faults;

    std::jthread m_Thread;
};

} // namespace sandbox
