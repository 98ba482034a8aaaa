#pragma once

#include "net/codec/PooledMemoryStream.h"
#include "protocol/IMessage.h"

#include <functional>
#include <string>
#include <variant>

namespace QEL {

/// The queue that carries what was received from the transport's thread to the main thread.
class NetMsgMgr
{
public:
    /// A message, or a payload that came while no decoder was installed.
    using Item = std::variant<Ptr<cspb::IMessage>, PooledMemoryStream>;
    using Hook = std::function<void(const Item&)>;
    /// Gives null for a payload that it cannot read, and has then reported why.
    using Decoder = Ptr<cspb::IMessage> (*)(ByteSpan payload);

    /// A longer backlog waits for the following frames.
    static constexpr int MAX_INVOKE_COUNT = 50;

    // Any thread.
    static void AddMsg(PooledMemoryStream stream);
    static void AddDecoder(Decoder decoder);
    static size_t MsgQueueCount();
    /// Empties the queue.
    static void DeInit();

    // Main thread.
    static void Update();
    /// Replaces the hook of the same key.
    static void AddListener(const std::string& key, Hook hook);
    static void RemoveListener(const std::string& key);

private:
    static void InvokeRecvHook(const Item& item);
};

} // namespace QEL
