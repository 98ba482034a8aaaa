#include "sdk/chat/ChatMsgMgr.h"

#include "base/log/Log.h"
#include "base/object/Immortal.h"
#include "sdk/chat/ChatImplement.h"
#include "sdk/chat/xmpp/StanzaParser.h"

#include <chrono>
#include <optional>

namespace ZUB::Chat {
namespace {

struct Queue
{
    std::mutex Mutex;
    /// Each stanza with its cost.
    std::deque<std::pair<Xmpp::Element, size_t>> mNetMsgQueue;
    size_t Limit = 5000;
    size_t ByteLimit = size_t{4} << 20;
    size_t Bytes = 0;
    uint64_t Arrived = 0;
    uint64_t Read = 0;
    std::optional<RepeatingTimer> mBackgroundCheckTimer;
};

Queue& TheQueue()
{
    return Immortal<Queue>();
}

} // namespace

bool ChatMsgMgr::AddMsg(Xmpp::Element stanza)
{
    // Counted before the lock, which the game's thread takes too.
    const size_t bytes = Xmpp::StanzaParser::CostOf(stanza);
    Queue& queue = TheQueue();
    const std::lock_guard lock(queue.Mutex);
    // One stanza is always taken, however large: the reader bounds its size, and a stanza that the queue could never
    // take would end every connection that the server sends it on.
    if (queue.mNetMsgQueue.size() >= queue.Limit ||
        (!queue.mNetMsgQueue.empty() && queue.Bytes + bytes > queue.ByteLimit)) {
        return false;
    }
    queue.mNetMsgQueue.emplace_back(std::move(stanza), bytes);
    queue.Bytes += bytes;
    ++queue.Arrived;
    return true;
}

void ChatMsgMgr::SetLimit(size_t limit, size_t bytes)
{
    Queue& queue = TheQueue();
    const std::lock_guard lock(queue.Mutex);
    queue.Limit = limit;
    queue.ByteLimit = bytes;
}

bool ChatMsgMgr::TryTake(Xmpp::Element& stanza)
{
    Queue& queue = TheQueue();
    const std::lock_guard lock(queue.Mutex);
    if (queue.mNetMsgQueue.empty()) {
        return false;
    }
    stanza = std::move(queue.mNetMsgQueue.front().first);
    queue.Bytes -= queue.mNetMsgQueue.front().second;
    queue.mNetMsgQueue.pop_front();
    ++queue.Read;
    return true;
}

size_t ChatMsgMgr::QueuedCount()
{
    Queue& queue = TheQueue();
    const std::lock_guard lock(queue.Mutex);
    return queue.mNetMsgQueue.size();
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

void ChatMsgMgr::Clear()
{
    Queue& queue = TheQueue();
    const std::lock_guard lock(queue.Mutex);
    queue.Read += queue.mNetMsgQueue.size();
    queue.mNetMsgQueue.clear();
    queue.Bytes = 0;
}

void ChatMsgMgr::Pump()
{
    const auto start = std::chrono::steady_clock::now();
    for (int count = 0; count < MAX_INVOKE_COUNT; ++count) {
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
