#pragma once

#include "sdk/chat/RepeatingTimer.h"
#include "sdk/chat/xmpp/XmlElement.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace ZUB::Chat {

/// The received stanzas, from the connection's thread to the thread that pumps the chat client. `AddMsg` and
/// `SenderOf` are for any thread; the rest for the main thread.
///
/// Each stanza counts against its sender, as the stream's reader counts its cost in memory. The server's own
/// stanzas may fill the whole queue, and one past it is a flood that ends the connection. A player's may take at most
/// a quarter of the queue's count and bytes for that player, and a half for all players together: a player's stanza
/// beyond that is dropped with a word in the log and counted, so that what one player sends never ends another's
/// connection, and the server's answers keep their room.
class ChatMsgMgr
{
public:
    static constexpr int MAX_INVOKE_COUNT = 50;
    static constexpr int MAX_INVOKE_TICK = 25;
    static constexpr double mBackgroundCheckInterval = 0.1;

    /// What became of a stanza offered to the queue.
    enum class Admission
    {
        Taken,
        /// A player's stanza beyond the player's share, or beyond that of all players: not kept, counted.
        Dropped,
        /// The server's stanza beyond the queue's limits: not kept, and the connection is flooded.
        Full,
    };

    /// Whom a received stanza counts against: empty for the server (no address, its domain, or the account itself),
    /// else the player, by the bare address for an account of the chat's domain, whatever its session, and by the
    /// full address elsewhere, as a room's occupant. An archived record counts against the one who wrote it, since
    /// the archive relays it.
    static std::string SenderOf(const Xmpp::Element& stanza, std::string_view ownBare, std::string_view domain);
    /// Queues the stanza, which counts against `sender` (`SenderOf`): empty for the server.
    static Admission AddMsg(Xmpp::Element stanza, std::string sender = {});
    static void SetLimit(size_t limit, size_t bytes);
    /// Hands at most 50 stanzas to the engine, and starts none after 25 ms.
    static void Pump();
    /// While paused, a timer hands on one stanza every 100 ms.
    static void OnApplicationPause(bool focus);
    static size_t QueuedCount();
    /// How many stanzas were queued so far, and how many of them were handed on or dropped: a stanza queued when
    /// the first count stood at N has been read once the second reaches N.
    static uint64_t ArrivedCount();
    static uint64_t ReadCount();
    /// How many players' stanzas were dropped for their sender's share so far.
    static uint64_t DroppedCount();
    /// Drops what is queued, when another user logs in.
    static void Clear();

private:
    static bool TryTake(Xmpp::Element& stanza);
};

} // namespace ZUB::Chat
