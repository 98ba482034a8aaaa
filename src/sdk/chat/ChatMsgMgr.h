#pragma once

#include "base/time/TimeSpan.h"
#include "sdk/chat/RepeatingTimer.h"
#include "sdk/chat/xmpp/XmlElement.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace ZUB::Chat {

/// The received stanzas, from the connection's thread to the thread that pumps the chat client. `AddMsg`,
/// `HeldTime` and the counts are for any thread; the rest for the main thread.
///
/// The queue holds at most its limits, in stanzas and in their cost in memory as the stream's reader counts it, and
/// loses nothing to stay within them: a stanza that does not fit stays with the connection, which reads no more
/// from the socket until the game has taken half of what waits. The server then holds what follows, and TCP paces
/// whoever sends it. So the order of the stream is kept, whoever sent what.
class ChatMsgMgr
{
public:
    static constexpr int MAX_INVOKE_COUNT = 50;
    static constexpr int MAX_INVOKE_TICK = 25;
    static constexpr double mBackgroundCheckInterval = 0.1;

    /// Queues the stanza, moving it away, and says true; or, when it does not fit, leaves it and says false, and
    /// calls the room handler once the game has taken enough. A stanza always fits into an empty queue, however
    /// large (the reader bounds what one may cost), and one that `mustTake` goes in whatever waits: the connection
    /// ends, or it is the client's own.
    static bool AddMsg(Xmpp::Element& stanza, bool mustTake = false);
    static void SetLimit(size_t limit, size_t bytes);
    /// What is called, on the main thread and outside the queue's lock, when a queue that refused a stanza has room
    /// again: half of its limits, or nothing queued.
    static void SetRoomHandler(std::function<void()> room);
    /// Hands at most 50 stanzas to the engine, and starts none after 25 ms.
    static void Pump();
    /// While paused, a timer hands on one stanza every 100 ms.
    static void OnApplicationPause(bool focus);
    static size_t QueuedCount();
    /// What the queued stanzas cost in memory, and the most that they cost since the last call.
    static size_t QueuedBytes();
    static size_t TakePeakBytes();
    /// How many stanzas were queued so far, and how many of them were handed on or dropped: a stanza queued when
    /// the first count stood at N has been read once the second reaches N.
    static uint64_t ArrivedCount();
    static uint64_t ReadCount();
    /// How long, in all, a refused stanza waited for room, on the steady clock: the time in which the connection
    /// read nothing, so that answers that came meanwhile may still wait in the socket.
    static base::TimeSpan HeldTime();
    /// Whether a stanza that the queue refused waits for room.
    static bool IsWaitingForRoom();
    /// Drops what is queued, when another user logs in.
    static void Clear();

private:
    static bool TryTake(Xmpp::Element& stanza);
};

} // namespace ZUB::Chat
