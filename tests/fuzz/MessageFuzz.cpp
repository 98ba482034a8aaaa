// Decodes a payload, which is an id of four bytes and a body. The outcome must be a DecodeError or a message that can
// be logged and sent on, and the memory taken must stay in proportion to the input.

#include "protocol/IMessage.h"
#include "protocol/RegisterTypes.h"
#include "protocol/registry/PType.h"
#include "protocol/text/MessageDump.h"
#include "protocol/wire/CodedInputStream.h"
#include "protocol/wire/DecodeError.h"

#include <sanitizer/allocator_interface.h>

#include <cstdio>
#include <cstdlib>

namespace cspb {
namespace {

// Two bytes make a whole nested message, and the largest classes take most of a kilobyte.
constexpr size_t kMemoryPerByte = 1024;
constexpr size_t kMemoryForAnyInput = 4096;

// Freed memory is not subtracted, so that a short-lived allocation counts too.
thread_local size_t t_Allocated = 0;

void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

std::vector<const MessageType*> SetUp()
{
#if __has_feature(address_sanitizer)
    __sanitizer_install_malloc_and_free_hooks([](const volatile void*, size_t size) { t_Allocated += size; },
                                              [](const volatile void*) {});
#endif
    RegisterTypes();
    return PType::RegisteredTypes();
}

// A random id is hardly ever registered, so an unknown one picks some class instead of wasting the run.
Ptr<IMessage> Instantiate(uint32_t id)
{
    static const std::vector<const MessageType*> types = SetUp();
    try {
        return PType::InstantiateMsg(id);
    } catch (const std::out_of_range&) {
        return types[id % types.size()]->Create();
    }
}

void DecodePayload(ByteSpan payload)
{
    CodedInputStream input(payload);
    const Ptr<IMessage> message = Instantiate(input.ReadFixed<uint32_t>());
    t_Allocated = 0;
    try {
        message->Decode(input);
    } catch (const DecodeError&) {
        // What was read until then stays in the message, so it has to pass the same checks.
    }
    Require(t_Allocated <= kMemoryForAnyInput + kMemoryPerByte * payload.size(), "decoding took too much memory");

    ToJson(*message).Dump();
    const Bytes encoded = message->ToBytes();
    message->Decode(encoded);
    Require(message->ToBytes() == encoded, "the message changed on its way through Encode and Decode");
}

} // namespace
} // namespace cspb

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size >= sizeof(uint32_t)) {
        cspb::DecodePayload({data, size});
        base::FreeReleasedObjects();
    }
    return 0;
}
