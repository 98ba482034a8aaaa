#pragma once

#include "map/Fwd.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace QEL::Map {

class IMapObjectData;

/// A message inside the map engine, named by its class.
class GameMessage
{
public:
    virtual ~GameMessage() = default;
    virtual const std::string& type() const = 0;
};

/// Names a message `T` by `T::kTypeName`, known before any message exists.
template <class T>
class GameMessageTemplate : public GameMessage
{
public:
    static const std::string& staticType()
    {
        static const std::string name = T::kTypeName;
        return name;
    }
    const std::string& type() const override { return staticType(); }
};

/// An object of a layer was moved, turned or scaled.
class GMMapObjectTransformChange final : public GameMessageTemplate<GMMapObjectTransformChange>
{
public:
    static constexpr const char* kTypeName = "GMMapObjectTransformChange";

    IMapObjectData* data = nullptr;
    int32_t layerID = 0;
};

using GameMessageHandler = std::function<void(const GameMessage&)>;

/// The map's registry of who hears which message: at most one handler per receiver and message name. Nothing in the
/// engine sends yet, so the counter of dispatches under way stays 0; while it is not, registrations wait and removals
/// only mark their entry. Main thread.
class GameMessageQueue
{
public:
    enum HandlerFlag : uint32_t
    {
        kInvalidHandler = 1,
    };

    struct MessageHandler
    {
        const void* receiver = nullptr;
        uint32_t flag = 0;
        GameMessageHandler handler;
    };

    struct DelayedMessageHandler
    {
        std::string eventType;
        MessageHandler eventHandler;
    };

    /// False when the receiver already has a handler for the message.
    bool RegisterGameMessageHandler(const std::string& msg, const void* receiver, GameMessageHandler handler);
    /// False when the receiver has none.
    bool RemoveGameMessageHandler(const std::string& msg, const void* receiver);

    size_t HandlerCount(const std::string& msg) const;

private:
    std::unordered_map<std::string, std::vector<MessageHandler>> mHandlers;
    std::vector<DelayedMessageHandler> mDelayAddedHandlers;
    std::vector<DelayedMessageHandler> mDelayRemovedHandlers;
    int32_t mIsProcessingMessage = 0;
};

} // namespace QEL::Map
