/*
 * Fills a message by decoding the bytes of the seeded reference message of its type.
 */
#include "support/protocol/SeededMessages.h"

#include "support/protocol/ReferenceMessages.h"

namespace test {

void FillSeeded(cspb::IMessage& message, uint32_t seed)
{
    message.Decode(Serialize(*NewSeededReference(message.Type(), seed)));
}

} // namespace test
