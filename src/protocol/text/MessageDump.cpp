/*
 * Turns a message into Json by letting it name its fields to a MessageDump; nested messages
 * recurse through FillMessage.
 */
#include "protocol/text/MessageDump.h"

#include <utility>

namespace cspb {

Json ToJson(const IMessage& message)
{
    MessageDump dump;
    message.Dump(dump);
    return std::move(dump.m_Object);
}

// Takes no value, so only the mask reaches the output.
void MessageDump::AddSecret(const char* name)
{
    m_Object.Set(name, kSecretMask);
}

void MessageDump::FillMessage(Json& target, const IMessage* message)
{
    target = message != nullptr ? ToJson(*message) : Json();
}

} // namespace cspb
