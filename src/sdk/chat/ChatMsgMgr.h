#pragma once

#include "sdk/chat/RepeatingTimer.h"
#include "sdk/chat/xmpp/XmlElement.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

namespace ZUB::Chat {

/// The received stanzas, from the connection's thread to the thread that pumps the chat client. `AddMsg` is for any
/// thread; the rest for the main thread.
class ChatMsgMgr
{
public:
    static constexpr int MAX_INVOKE_COUNT = 50;
    static constexpr int MAX_INVOKE_TICK = 25;
    static constexpr double mBackgroundCheckInterval = 0.1;

    /// False, and the stanza is not kept, when the queue already holds as many as its limit, or the stanza's cost in
    /// memory, as the stream's reader counts it, would take the queue's past its bytes.
    static bool AddMsg(Xmpp::Element stanza);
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
    /// Drops what is queued, when another user logs in.
    static void Clear();

private:
    static bool TryTake(Xmpp::Element& stanza);
};

} // namespace ZUB::Chat
