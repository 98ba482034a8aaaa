/*
 * Creates an empty message of the given type and decodes a body into it, turning a std::exception
 * from either step into a log entry and null.
 */
#include "net/messages/ProtobufTool.h"

#include "base/log/StackTrace.h"
#include "core/log/D.h"

namespace QEL::ProtobufTool {

Ptr<cspb::IMessage> ToMessage(const cspb::MessageType& type, ByteSpan bytes)
{
    try {
        const Ptr<cspb::IMessage> message = type.Create();
        message->Decode(bytes);
        return message;
    } catch (const std::exception& error) {
        D::Error("[ProtobufTool] ToMessage Error: {0}\r\n{1}", error.what(), base::StackTrace());
        return nullptr;
    }
}

} // namespace QEL::ProtobufTool
