#pragma once

#include "sandbox/Service.h"
#include "sandbox/chat/ChatAuthority.h"
#include "sandbox/time/MachineLimits.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sandbox {

/// The chat server: a real XMPP server, started as a child process on loopback, with rooms and message archives, and
/// modules of ours for what the game's chat server adds (contacts, blacklists, sessions, reply lists, the sticky
/// notice, the stranger switch, and the announcements that only the server sends). Accounts are the game's
/// characters: "gateway2|" game id "|" character id, with the character token of the gateway as password.
///
/// Nothing runs until `Start`, which the sandbox's program calls, and tests that need the server; the server keeps
/// its data in the data folder. One thread.
class ChatService : public Service
{
public:
    static constexpr const char* Domain = "chat.q7.test";
    static constexpr const char* RoomDomain = "conference.chat.q7.test";
    /// The address from which the server sends what no player may send.
    static constexpr const char* SystemSender = "chat.q7.test";
    /// The nickname under which the service speaks in a room: no player may take it, since a player's nickname is
    /// always the player's own name.
    static constexpr const char* ServiceNick = "q7-service";
    /// The game's id, the middle of every account's name, as the client's app info gives it.
    static constexpr const char* GameId = "q7";

    explicit ChatService(Sandbox& sandbox);
    ~ChatService() override;

    /// How long `Start` waits for the server to listen, and a command for the server to take it. Only a server that
    /// hangs takes this long; `MachineLimit` lifts it, since a busy machine makes a start slow, never absent.
    static constexpr std::chrono::seconds kStartLimit{30};
    /// How long the server waits for the sandbox's check of a log-in before it refuses the log-in, on the machine's
    /// clock, unless `SetLoginCheckLimit` says otherwise. `MachineLimit` lifts it too.
    static constexpr std::chrono::seconds kLoginCheckLimit{5};
    /// How long the server waits for a client's TLS handshake. `MachineLimit` lifts it.
    static constexpr std::chrono::seconds kHandshakeLimit{60};
    /// How long the server lets a client's connection take nothing of what it has to send before it ends the
    /// connection, and what it held for it with it: a real server's 180 s, unless `SetSendLimit` says otherwise.
    static constexpr std::chrono::seconds kSendLimit{180};
    /// How long the server keeps the session of a managed stream that broke, for the client to resume it: a real
    /// server's ten minutes, unless `SetHibernation` says otherwise.
    static constexpr std::chrono::seconds kHibernation{600};
    /// The most stanzas that the server keeps, sent and not yet counted by the client, for a resume; past them the
    /// stream cannot be resumed, and the client starts a fresh session.
    static constexpr int kResumeQueue = 5000;
    /// How many stanzas that the server sent may wait for the client's count before the server asks for it. Asked
    /// after every one, a client answers each burst that the server writes with a write of its own, a wake and a
    /// system call, where the count only lets the server forget what it keeps for a resume.
    static constexpr int kUnackedBeforeRequest = 64;

    /// How fast one client's connection may send, in the server's own notation (bytes per second).
    static constexpr const char* ClientRate = "512kb/s";

    /// Whether the server's program is installed.
    static bool IsAvailable();
    /// The accounts ("name@domain") whose connections the server lets send as fast as they like, as a server exempts
    /// its own services; from the next `Start` on.
    void SetUnlimited(std::vector<std::string> accounts) { m_Unlimited = std::move(accounts); }

    /// Starts the server and returns once it takes connections; again after `Stop`, on the same port and data, unless
    /// another program took that port meanwhile: then on another one, which the name service gives. Throws
    /// std::runtime_error with the server's own words when it does not come up. The server ends with the thread that
    /// started it, whatever the way.
    void Start();
    /// Ends the server's process, at once: clients see their connections drop.
    void Stop();
    bool IsRunning() const { return m_Process > 0; }
    /// The server's process while it runs, for tests that look at it.
    int ProcessId() const { return m_Process; }

    /// From the next start on; for a test of that limit, which a busy machine must not reach.
    void SetLoginCheckLimit(std::chrono::seconds limit) { m_LoginCheckLimit = limit; }
    /// From the next start on; for a test of a client that takes nothing for a while.
    void SetSendLimit(std::chrono::seconds limit) { m_SendLimit = limit; }
    /// From the next start on; for a test of a resume that comes after the server gave the session up.
    void SetHibernation(std::chrono::seconds time) { m_Hibernation = time; }

    int Port() const { return m_Port; }
    /// The authority whose certificate clients must trust; it exists once the server has started.
    const std::string& AuthorityFile() const { return m_Certificates.AuthorityFile; }
    std::string LogFile() const;

    /// Sends a message from the server to a user, or to a room under the service's nickname, with the body as it
    /// stands and, if given, that id.
    void Announce(const std::string& to, const std::string& body, const std::string& id = "");
    /// Makes the game's room at that address when it is missing, owned by the service, lasting and open only to its
    /// members, and makes the accounts (bare addresses) members of it. No player can make a room.
    void MakeRoom(const std::string& room, const std::vector<std::string>& members);
    /// Pins the payload (JSON) as the notice of a conversation and tells its members; an empty one takes it down.
    void SetStickyNotice(const std::string& with, const std::string& payload);

    /// The character whose account the user name is: only "gateway2|" game id "|" character id, the id in its own
    /// digits, names one; none for any other text.
    static std::optional<int32_t> CharacterOf(const std::string& user);

private:
    enum class Launched
    {
        Listening,
        PortTaken,
    };
    Launched Launch(const std::string& program);
    void TakeNewPort();
    void WriteConfig() const;
    /// Has the server do what the JSON says. While it runs, this returns once it has; otherwise the server does it
    /// at its next start, before it takes connections.
    void Command(const std::string& json);
    void WaitForCommands() const;
    std::string Folder(const std::string& name) const;
    /// Tells the sandbox the ids that the server's files hold.
    void HoldKeptIds();

    Sandbox& m_Sandbox;
    std::string m_Root;
    ChatCertificates m_Certificates;
    int m_Port = 0;
    int m_Process = 0;
    std::chrono::milliseconds m_LoginCheckLimit = MachineLimit(kLoginCheckLimit);
    std::chrono::seconds m_SendLimit = kSendLimit;
    std::chrono::seconds m_Hibernation = kHibernation;
    std::vector<std::string> m_Unlimited;
};

} // namespace sandbox
