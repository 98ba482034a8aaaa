/*
 * Buffers incoming stanzas in one process-wide queue whose counters, limits and wait state share a
 * mutex. AddMsg either appends a stanza or refuses it and marks a wait. Pump and the background
 * timer both take from the front through TryTake, then hand the stanza to ChatImplement with the
 * mutex released. TryTake and Clear also end a wait and call the room handler, so the handler has
 * to be set before the first wait ends: EndWait clears the wait even when there is none to call.
 */
#include "sdk/chat/ChatMsgMgr.h"

#include "base/log/Log.h"
#include "base/object/Immortal.h"
#include "base/time/Clock.h"
#include "sdk/chat/ChatImplement.h"
#include "sdk/chat/xmpp/StanzaParser.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace ZUB::Chat {
namespace {

struct Queued
{
    Xmpp::Element Stanza;
    // The cost measured on arrival, kept so that TryTake subtracts exactly what AddMsg added.
    size_t Bytes = 0;
};

struct Queue
{
    std::mutex Mutex;
    std::deque<Queued> mNetMsgQueue;
    size_t Limit = 5000;
    size_t ByteLimit = size_t{4} << 20;
    size_t Bytes = 0;
    size_t PeakBytes = 0;
    uint64_t Arrived = 0;
    // Arrived minus Read equals the queue's length whenever the lock is free, since TryTake and
    // Clear both count what they remove.
    uint64_t Read = 0;
    /// Whether a stanza was refused and the connection waits for room; since when, and how long all such waits
    /// before took.
    bool IsRefused = false;
    base::TimeSpan RefusedSince;
    base::TimeSpan Held;
    std::function<void()> Room;
    // Holds a value only between a pause and its end. The lock does not cover it, so it stays with
    // the main thread.
    std::optional<RepeatingTimer> mBackgroundCheckTimer;

    bool Fits(size_t bytes) const
    {
        // With the default limits, a stanza fits behind 4999 others but not behind 5000, and may
        // fill the 4 MiB to the last byte.
        return mNetMsgQueue.empty() || (mNetMsgQueue.size() < Limit && Bytes + bytes <= ByteLimit);
    }

    /// Whether a connection that waits may read on: half of the queue is free, so that it does not stop at every
    /// stanza, or nothing waits, so that a stanza larger than half the bound goes in too.
    bool HasRoom() const
    {
        // Both halves must be free: after a refusal at 5000 stanzas, 2500 may remain, but only if
        // they cost 2 MiB or less.
        return mNetMsgQueue.empty() || (mNetMsgQueue.size() <= Limit / 2 && Bytes <= ByteLimit / 2);
    }

    /// Ends a wait for room, under the lock: the handler that the caller calls after it, if any.
    std::function<void()> EndWait()
    {
        if (!IsRefused) {
            return {};
        }
        IsRefused = false;
        Held += base::Clock::Steady() - RefusedSince;
        return Room;
    }
};

Queue& TheQueue()
{
    return Immortal<Queue>();
}

} // namespace

bool ChatMsgMgr::AddMsg(Xmpp::Element& stanza, bool mustTake)
{
    // Counted before the lock, which the game's thread takes too.
    const size_t bytes = Xmpp::StanzaParser::CostOf(stanza);
    Queue& queue = TheQueue();
    const std::lock_guard lock(queue.Mutex);
    if (!mustTake && !queue.Fits(bytes)) {
        // Only the first refusal sets the start. Refused at 10 s, retried at 12 s and given room
        // at 15 s, a stanza adds 5 s to Held, not 3 s.
        if (!queue.IsRefused) {
            queue.IsRefused = true;
            queue.RefusedSince = base::Clock::Steady();
        }
        return false;
    }
    queue.mNetMsgQueue.push_back({std::move(stanza), bytes});
    queue.Bytes += bytes;
    queue.PeakBytes = std::max(queue.PeakBytes, queue.Bytes);
    ++queue.Arrived;
    return true;
}

void ChatMsgMgr::SetLimit(size_t limit, size_t bytes)
{
    Queue& queue = TheQueue();
    const std::lock_guard lock(queue.Mutex);
    // New limits drop nothing and end no wait by themselves; the next TryTake applies them.
    queue.Limit = limit;
    queue.ByteLimit = bytes;
}

void ChatMsgMgr::SetRoomHandler(std::function<void()> room)
{
    Queue& queue = TheQueue();
    const std::lock_guard lock(queue.Mutex);
    queue.Room = std::move(room);
}

bool ChatMsgMgr::TryTake(Xmpp::Element& stanza)
{
    Queue& queue = TheQueue();
    std::function<void()> room;
    {
        const std::lock_guard lock(queue.Mutex);
        if (queue.mNetMsgQueue.empty()) {
            return false;
        }
        Queued& front = queue.mNetMsgQueue.front();
        stanza = std::move(front.Stanza);
        queue.Bytes -= front.Bytes;
        queue.mNetMsgQueue.pop_front();
        ++queue.Read;
        // A refusal needs a non-empty queue, and taking the last stanza always gives room, so
        // draining the queue ends every wait.
        if (queue.IsRefused && queue.HasRoom()) {
            room = queue.EndWait();
        }
    }
    // Called after the lock is released, because a handler that calls AddMsg would lock the same
    // non-recursive mutex again.
    if (room) {
        room();
    }
    return true;
}

size_t ChatMsgMgr::QueuedCount()
{
    Queue& queue = TheQueue();
    const std::lock_guard lock(queue.Mutex);
    return queue.mNetMsgQueue.size();
}

size_t ChatMsgMgr::QueuedBytes()
{
    Queue& queue = TheQueue();
    const std::lock_guard lock(queue.Mutex);
    return queue.Bytes;
}

size_t ChatMsgMgr::TakePeakBytes()
{
    Queue& queue = TheQueue();
    const std::lock_guard lock(queue.Mutex);
    // The new peak starts at what is still queued, not at zero: after a peak of 3 MiB with 1 MiB
    // left, this returns 3 MiB and goes on from 1 MiB.
    return std::exchange(queue.PeakBytes, queue.Bytes);
}

uint64_t ChatMsgMgr::ArrivedCount()
{
    Queue& queue = TheQueue();
    const std::lock_guard lock(queue.Mutex);
    return queue.Arrived;
}

uint64_t ChatMsgMgr::ReadCount()
{
    Queue& queue = TheQueue();
    const std::lock_guard lock(queue.Mutex);
    return queue.Read;
}

base::TimeSpan ChatMsgMgr::HeldTime()
{
    Queue& queue = TheQueue();
    const std::lock_guard lock(queue.Mutex);
    return queue.IsRefused ? queue.Held + (base::Clock::Steady() - queue.RefusedSince) : queue.Held;
}

bool ChatMsgMgr::IsWaitingForRoom()
{
    Queue& queue = TheQueue();
    const std::lock_guard lock(queue.Mutex);
    return queue.IsRefused;
}

void ChatMsgMgr::Clear()
{
    Queue& queue = TheQueue();
    std::function<void()> room;
    {
        const std::lock_guard lock(queue.Mutex);
        // Must precede clear(), which loses the length.
        queue.Read += queue.mNetMsgQueue.size();
        queue.mNetMsgQueue.clear();
        queue.Bytes = 0;
        queue.PeakBytes = 0;
        room = queue.EndWait();
    }
    if (room) {
        room();
    }
}

void ChatMsgMgr::Pump()
{
    const auto start = std::chrono::steady_clock::now();
    for (int count = 0; count < MAX_INVOKE_COUNT; ++count) {
        // Checked before a stanza is taken, so none is removed and then left unhandled. One
        // started at 24 ms still runs to its end.
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(MAX_INVOKE_TICK)) {
            return;
        }
        Xmpp::Element stanza;
        if (!TryTake(stanza)) {
            return;
        }
        Guarded([&] { ChatImplement::I().OnReceiveStanza(stanza); });
    }
}

void ChatMsgMgr::OnApplicationPause(bool focus)
{
    Queue& queue = TheQueue();
    // A true `focus` starts the timer and a false one stops it; repeating either changes nothing.
    if (focus && !queue.mBackgroundCheckTimer) {
        queue.mBackgroundCheckTimer.emplace(mBackgroundCheckInterval, [] {
            Xmpp::Element stanza;
            if (TryTake(stanza)) {
                Guarded([&] { ChatImplement::I().OnReceiveStanza(stanza); });
            }
        });
        queue.mBackgroundCheckTimer->Start();
    } else if (!focus && queue.mBackgroundCheckTimer) {
        queue.mBackgroundCheckTimer->Stop();
        queue.mBackgroundCheckTimer.reset();
    }
}

} // namespace ZUB::Chat
