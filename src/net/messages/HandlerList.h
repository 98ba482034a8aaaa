#pragma once

#include "core/events/ListenerKey.h"
#include "net/messages/MessageHandler.h"

#include <memory>
#include <vector>

namespace QEL {

/// The handlers of one message type, in the order of their registration. Main thread only.
///
/// The list may change during a dispatch: a handler that is added meanwhile still gets the message, one that is
/// removed before its turn does not, and no listener gets it twice.
class HandlerList
{
public:
    void Add(const ListenerKey& listener, MessageCallback callback);
    /// Whether the listener had a handler.
    bool Remove(const ListenerKey& listener);
    /// Removes every handler; one whose turn in a dispatch has not come yet does not get the message.
    void Clear() { m_Handlers.clear(); }

    /// A handler that throws is logged, and the others still run. Whether any handler took the message.
    bool Dispatch(cspb::IMessage& message);

private:
    struct MessageHandler
    {
        uint64_t Serial; // rises along the list
        ListenerKey Listener;
        MessageCallback Callback;
    };

    std::shared_ptr<MessageHandler> After(uint64_t serial) const;

    std::vector<std::shared_ptr<MessageHandler>> m_Handlers;
    uint64_t m_LastSerial = 0;
};

} // namespace QEL
