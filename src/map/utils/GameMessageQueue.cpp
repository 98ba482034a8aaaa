/*
 * Keeps a list of handlers for each message name and changes it directly while no dispatch is
 * under way.
 */
#include "map/utils/GameMessageQueue.h"

#include <algorithm>

namespace QEL::Map {

bool GameMessageQueue::RegisterGameMessageHandler(const std::string& msg, const void* receiver,
                                                  GameMessageHandler handler)
{
    // A push_back could reallocate a list that a dispatch is walking, so the handler is put aside
    // instead.
    if (mIsProcessingMessage != 0) {
        mDelayAddedHandlers.push_back({msg, {receiver, 0, std::move(handler)}});
        return true;
    }
    std::vector<MessageHandler>& list = mHandlers[msg];
    // The receiver's address alone identifies a handler; here it is compared and not followed.
    if (std::any_of(list.begin(), list.end(), [&](const MessageHandler& h) { return h.receiver == receiver; })) {
        return false;
    }
    list.push_back({receiver, 0, std::move(handler)});
    return true;
}

bool GameMessageQueue::RemoveGameMessageHandler(const std::string& msg, const void* receiver)
{
    if (mIsProcessingMessage > 0) {
        mDelayRemovedHandlers.push_back({msg, {receiver, 0, nullptr}});
    }
    const auto found = mHandlers.find(msg);
    if (found == mHandlers.end()) {
        return false;
    }
    std::vector<MessageHandler>& list = found->second;
    const auto entry =
        std::find_if(list.begin(), list.end(), [&](const MessageHandler& h) { return h.receiver == receiver; });
    if (entry == list.end()) {
        return false;
    }
    if (mIsProcessingMessage < 1) {
        list.erase(entry);
    } else {
        // An erase would shift the later entries under a running dispatch. The marked entry stays
        // in the list, so HandlerCount still counts it.
        entry->flag |= kInvalidHandler;
    }
    return true;
}

size_t GameMessageQueue::HandlerCount(const std::string& msg) const
{
    const auto found = mHandlers.find(msg);
    return found == mHandlers.end() ? 0 : found->second.size();
}

} // namespace QEL::Map
