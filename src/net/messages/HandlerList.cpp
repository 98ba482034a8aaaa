/*
 * Dispatch finds each next handler by serial number, not by iterator, so callbacks may change the
 * list meanwhile.
 */
#include "net/messages/HandlerList.h"

#include "base/log/Log.h"

namespace QEL {

void HandlerList::Add(const ListenerKey& listener, MessageCallback callback)
{
    // Expired listeners are swept out here; Dispatch merely skips them.
    std::erase_if(m_Handlers, [](const auto& handler) { return handler->Listener.IsExpired(); });
    m_Handlers.push_back(
        std::make_shared<MessageHandler>(MessageHandler{++m_LastSerial, listener, std::move(callback)}));
}

bool HandlerList::Remove(const ListenerKey& listener)
{
    return std::erase_if(m_Handlers, [&](const auto& handler) { return handler->Listener == listener; }) > 0;
}

bool HandlerList::Dispatch(cspb::IMessage& message)
{
    std::vector<ListenerKey> served;
    // The shared pointer keeps a handler alive while its callback removes it.
    for (auto handler = After(0); handler; handler = After(handler->Serial)) {
        // A listener that re-registers in its callback returns under a higher serial.
        if (!handler->Listener.IsExpired() && std::ranges::find(served, handler->Listener) == served.end()) {
            served.push_back(handler->Listener);
            Guarded([&] { handler->Callback(message); });
        }
    }
    return !served.empty();
}

std::shared_ptr<HandlerList::MessageHandler> HandlerList::After(uint64_t serial) const
{
    // With serials 1, 3 and 4, After(1) gives 3, even once 1 is gone.
    const auto next = std::ranges::upper_bound(m_Handlers, serial, {}, &MessageHandler::Serial);
    return next == m_Handlers.end() ? nullptr : *next;
}

} // namespace QEL
