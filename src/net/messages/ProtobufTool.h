#pragma once

#include "net/Fwd.h"
#include "protocol/IMessage.h"

/// A message as a plain array of bytes: the body alone, without an id. For any thread.
namespace QEL::ProtobufTool {

inline Bytes ToBytes(const cspb::IMessage& message)
{
    return message.ToBytes();
}

/// Logs the fault and gives null unless all of the bytes can be read.
Ptr<cspb::IMessage> ToMessage(const cspb::MessageType& type, ByteSpan bytes);

template <class Message>
Ptr<Message> ToMessage(ByteSpan bytes)
{
    return ToMessage(Message::kType, bytes).template As<Message>();
}

} // namespace QEL::ProtobufTool
