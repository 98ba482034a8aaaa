#include "sdk/chat/ChatMsgMgr.h"

#include "base/log/Log.h"
#include "base/object/Immortal.h"
#include "sdk/chat/ChatImplement.h"

#include <chrono>
#include <optional>

namespace ZUB::Chat {
namespace {

struct Queue
{
    std::mutex Mutex;
    std::deque<Xmpp::Element> mNetMsgQueue;
    size_t Limit = 5000;
    std::optional<RepeatingTimer> mBackgroundCheckTimer;
};

Queue& TheQueue()
{
    return Immortal<Queue>();
}

} // namespace

bool ChatMsgMgr::AddMsg(Xmpp::Element stanza)
{
    Queue& queue = TheQueue();
    const std::lock_guard lock(queue.Mutex);
    if (queue.mNetMsgQueue.size() >= queue.Limit) {
        return false;
    }
    queue.mNetMsgQueue.push_back(std::move(stanza));
    return true;
}

void ChatMsgMgr::SetLimit(size_t limit)
{
    Queue& queue = TheQueue();
    const std::lock_guard lock(queue.Mutex);
    queue.Limit = limit;
}

bool ChatMsgMgr::TryTake(Xmpp::Element& stanza)
{
    Queue& queue = TheQueue();
    const std::lock_guard lock(queue.Mutex);
    if (queue.mNetMsgQueue.empty()) {
        return false;
    }
    stanza = std::move(queue.mNetMsgQueue.front());
    queue.mNetMsgQueue.pop_front();
    return true;
}

size_t ChatMsgMgr::QueuedCount()
{
    Queue& queue = TheQueue();
    const std::lock_guard lock(queue.Mutex);
    return queue.mNetMsgQueue.size();
}

void ChatMsgMgr::Clear()
{
    Queue& queue = TheQueue();
    const std::lock_guard lock(queue.Mutex);
    queue.mNetMsgQueue.clear();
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
