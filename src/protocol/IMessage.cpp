#include "protocol/IMessage.h"

#include "protocol/memory/MessageShelves.h"
#include "protocol/wire/CodedInputStream.h"
#include "protocol/wire/CodedOutputStream.h"

namespace cspb {
namespace {

// Under the address sanitizer every message has memory of its own, so that a use after freeing is still found.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUseShelves = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUseShelves = false;
#else
constexpr bool kUseShelves = true;
#endif
#else
constexpr bool kUseShelves = true;
#endif

} // namespace

void* IMessage::operator new(std::size_t size)
{
    if (MessageShelves* shelves = kUseShelves ? MessageShelves::ThisThread() : nullptr) {
        return shelves->Take(size);
    }
    return ::operator new(MessageShelves::Rounded(size));
}

void IMessage::operator delete(void* block, std::size_t size) noexcept
{
    if (MessageShelves* shelves = kUseShelves ? MessageShelves::ThisThread() : nullptr) {
        shelves->Give(block, size);
        return;
    }
    ::operator delete(block, MessageShelves::Rounded(size));
}

void IMessage::Decode(CodedInputStream& input)
{
    ResetFields();
    ReadFields(input);
}

void IMessage::Decode(ByteSpan body)
{
    CodedInputStream input(body);
    Decode(input);
}

Bytes IMessage::ToBytes() const
{
    CodedOutputStream output;
    Encode(output);
    return {output.Written().begin(), output.Written().end()};
}

} // namespace cspb
