#include "net/connection/NetMsgMgr.h"

#include "base/containers/OrderedMap.h"
#include "base/log/StackTrace.h"
#include "base/object/Immortal.h"
#include "core/log/D.h"

#include <deque>
#include <mutex>

namespace QEL {
namespace {

struct Inbox
{
    std::atomic<NetMsgMgr::Decoder> Decoder = nullptr;
    OrderedMap<std::string, NetMsgMgr::Hook> Listeners;

    std::mutex Mutex;
    std::deque<NetMsgMgr::Item> Queue;

    void Put(NetMsgMgr::Item item)
    {
        const std::scoped_lock lock(Mutex);
        Queue.push_back(std::move(item));
    }

    std::optional<NetMsgMgr::Item> Take()
    {
        const std::scoped_lock lock(Mutex);
        if (Queue.empty()) {
            return std::nullopt;
        }
        NetMsgMgr::Item item = std::move(Queue.front());
        Queue.pop_front();
        return item;
    }
};

Inbox& TheInbox()
{
    return Immortal<Inbox>();
}

} // namespace

void NetMsgMgr::AddMsg(PooledMemoryStream stream)
{
    const Decoder decoder = TheInbox().Decoder;
    if (!decoder) {
        TheInbox().Put(std::move(stream));
    } else if (Ptr<cspb::IMessage> message = decoder(stream.Data())) {
        TheInbox().Put(std::move(message));
    }
}

void NetMsgMgr::AddDecoder(Decoder decoder)
{
    TheInbox().Decoder = decoder;
}

size_t NetMsgMgr::MsgQueueCount()
{
    const std::scoped_lock lock(TheInbox().Mutex);
    return TheInbox().Queue.size();
}

void NetMsgMgr::DeInit()
{
    const std::scoped_lock lock(TheInbox().Mutex);
    TheInbox().Queue.clear();
}

void NetMsgMgr::Update()
{
    // So many attempts, whether or not the queue runs dry: what the transport adds meanwhile is taken in this frame.
    for (int attempt = 0; attempt < MAX_INVOKE_COUNT; ++attempt) {
        if (const std::optional<Item> item = TheInbox().Take()) {
            InvokeRecvHook(*item);
        }
    }
}

void NetMsgMgr::AddListener(const std::string& key, Hook hook)
{
    TheInbox().Listeners[key] = std::move(hook);
}

void NetMsgMgr::RemoveListener(const std::string& key)
{
    TheInbox().Listeners.erase(key);
}

void NetMsgMgr::InvokeRecvHook(const Item& item)
{
    // A copy, since a hook may change the table.
    for (const auto listeners = TheInbox().Listeners; const auto& [key, hook] : listeners) {
        try {
            hook(item);
        } catch (const std::exception& error) {
            // C++ keeps no trace in the error: this one runs from the hook's call out to the frame update.
            D::Error("key: {0}, msg: {1}, stack: {2}", key, error.what(), base::StackTrace());
        }
    }
}

} // namespace QEL
