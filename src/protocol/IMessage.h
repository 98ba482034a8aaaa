#pragma once

#include "base/bytes/Bytes.h"
#include "base/object/Object.h"
#include "base/object/Ptr.h"
#include "protocol/Fwd.h"
#include "protocol/memory/MessageShelves.h"
#include "protocol/registry/MessageType.h"

#include <cstddef>
#include <new>

namespace cspb {

/// The base of all generated message classes. A message has no lock: one thread fills it and then hands it over.
class IMessage : public Object
{
public:
    /// Messages come and go by the thousand, so their memory is kept on this thread's shelves.
    static void* operator new(std::size_t size)
    {
        if (MessageShelves* shelves = kUseShelves ? MessageShelves::ThisThread() : nullptr) [[likely]] {
            return shelves->Take(size);
        }
        return ::operator new(MessageShelves::Rounded(size));
    }

    static void operator delete(void* block, std::size_t size) noexcept
    {
        if (MessageShelves* shelves = kUseShelves ? MessageShelves::ThisThread() : nullptr) [[likely]] {
            shelves->Give(block, size);
            return;
        }
        ::operator delete(block, MessageShelves::Rounded(size));
    }

    virtual const MessageType& Type() const = 0;

    /// Appends the body alone, without id or length.
    virtual void Encode(CodedOutputStream& output) const = 0;

    /// Replaces the content with what the rest of the input holds; client-only fields keep their values.
    /// Throws DecodeError, and then keeps the fields that were read before the fault.
    void Decode(CodedInputStream& input);

    /// Encode and Decode for a body that stands alone.
    Bytes ToBytes() const;
    void Decode(ByteSpan body);

    /// Names each field to the dump. See ToJson.
    virtual void Dump(MessageDump& dump) const = 0;

private:
    // Under the address sanitizer every message has memory of its own, so that a use after freeing is still found.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool kUseShelves = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    static constexpr bool kUseShelves = false;
#else
    static constexpr bool kUseShelves = true;
#endif
#else
    static constexpr bool kUseShelves = true;
#endif

    virtual void ResetFields() = 0;
    virtual void ReadFields(CodedInputStream& input) = 0;
};

} // namespace cspb
