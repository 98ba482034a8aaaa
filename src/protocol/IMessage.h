#pragma once

#include "base/bytes/Bytes.h"
#include "base/object/Object.h"
#include "base/object/Ptr.h"
#include "protocol/Fwd.h"
#include "protocol/memory/MessageBlock.h"
#include "protocol/memory/MessageShelves.h"
#include "protocol/registry/MessageType.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace cspb {

namespace detail {

/// The block whose tree this thread is freeing, and how many of its messages it destroyed in place so far.
struct TreeWalk
{
    MessageBlock* Block = nullptr;
    std::uint64_t Freed = 0;
};

extern constinit thread_local TreeWalk t_TreeWalk;

} // namespace detail

/// The base of all generated message classes. A message has no lock: one thread fills it and then hands it over.
///
/// The nested messages of a decoding live in one block (`MessageBlock`), which the decoded message holds; the rest
/// come from this thread's shelves.
class IMessage : public Object
{
public:
    IMessage() noexcept = default;
    /// A copy is a new message, whose memory is its own.
    IMessage(const IMessage& other) noexcept : Object(other) {}
    IMessage& operator=(const IMessage& /*other*/) noexcept { return *this; }
    ~IMessage() override
    {
        if (m_Block != 0 && (m_Block & kResident) == 0) [[unlikely]] {
            LetGoOfOwnBlock();
        }
    }

    /// Messages come and go by the thousand, so their memory is kept on this thread's shelves.
    static void* operator new(std::size_t size)
    {
        if (MessageShelves* shelves = kUseShelves ? MessageShelves::ThisThread() : nullptr) [[likely]] {
            return shelves->Take(size);
        }
        return ::operator new(MessageShelves::Rounded(size));
    }

    /// Where a constructor failed.
    static void operator delete(void* memory, std::size_t size) noexcept { GiveToShelves(memory, size); }

    /// Frees a message that went by the object model: the messages of its tree that live in the same block as it, or
    /// in the block that it holds, are destroyed in place and counted, and the block is let go of for all of them.
    static void operator delete(IMessage* message, std::destroying_delete_t, std::size_t size) noexcept;

    /// For the root of a decoding, which holds the block of its nested messages until it goes or is decoded again.
    static void HoldBlock(IMessage& root, MessageBlock& block) noexcept
    {
        root.m_Block = reinterpret_cast<std::uintptr_t>(&block);
    }

    /// The key to the constructor of a message that lives in the block of a decoding, which only `NewIn` makes.
    class InBlock
    {
    private:
        friend class IMessage;
        explicit InBlock(std::uintptr_t tag) noexcept : m_Tag(tag) {}
        std::uintptr_t m_Tag;
    };

    /// Makes a message in the block of a decoding, for its nested fields. The block counts it among the living
    /// objects, with all that it holds, when the decoding ends.
    template <class T>
    [[gnu::always_inline]] static Ptr<T> NewIn(MessageBlock& block)
    {
        Ptr<T> message = NewAt<T>(block.Take(sizeof(T)), InBlock(reinterpret_cast<std::uintptr_t>(&block) | kResident));
        block.CountMade();
        return message;
    }

    /// Frees a message that its parent alone held and that nothing observes, straight through its own class. One of
    /// the block whose tree this thread is freeing is destroyed in place; the block goes with the last of them.
    template <class T>
    [[gnu::always_inline]] static void FreeHeld(T* message) noexcept
    {
        static_assert(std::is_final_v<T> && std::is_base_of_v<IMessage, T>, "destroyed through its own class");
        const std::uintptr_t block = message->m_Block;
        if (block == (reinterpret_cast<std::uintptr_t>(detail::t_TreeWalk.Block) | kResident)) [[likely]] {
            // The message itself was counted as freed at once by the field that let it go.
            const std::uint64_t freed = DestroyInWalk(message, block);
            detail::t_TreeWalk.Freed += freed;
            base::detail::Freeing::CountFreedAtOnce(freed - 1);
            return;
        }
        if (block == 0) {
            message->~T();
            GiveToShelves(message, sizeof(T));
            return;
        }
        FreeOther(message, sizeof(T), [](IMessage* other) noexcept { static_cast<T*>(other)->~T(); });
    }

    /// Ends a field that holds a message, for `DestroyFields` in the walk of the block tagged `walk`. Its message, if
    /// it is one of that block that only the field holds and that nothing observes, is destroyed where it lies, and
    /// the field is left as it is, since the message that holds it goes too; any other goes as `FreeHeld` and the
    /// field's destructor would let it go. A tree is walked only while this thread frees the released objects, so that
    /// the one owner and no observer are all that is left to test. Returns how many messages were destroyed in place.
    template <class T>
    [[gnu::always_inline]] static std::uint64_t EndInWalk(Ptr<T>& field, std::uintptr_t walk) noexcept
    {
        T* message = field.Get();
        if (message == nullptr) {
            return 0;
        }
        if (message->m_Block == walk && base::detail::Freeing::MayFreeAtOnceWhileFreeing(*message)) [[likely]] {
            return DestroyInWalk(message, walk);
        }
        EndOutsideWalk(field);
        return 0;
    }

    /// The same for one element of a list, which is left empty for the list's destructor where its message went so.
    /// The walk's tag matches no message while no tree is walked, so that a list may be ended so at any time.
    template <class T>
    [[gnu::always_inline]] static std::uint64_t EndElementInWalk(Ptr<T>& element, std::uintptr_t walk) noexcept
    {
        T* message = element.Get();
        if (message == nullptr) {
            return 0;
        }
        if (message->m_Block == walk && base::detail::Freeing::MayFreeAtOnceWhileFreeing(*message)) [[likely]] {
            ::new (static_cast<void*>(&element)) Ptr<T>();
            return DestroyInWalk(message, walk);
        }
        FreeOutsideWalk(element);
        return 0;
    }

    /// The tag of the block whose tree this thread walks, which no message has while it walks none.
    static std::uintptr_t WalkTag() noexcept
    {
        return reinterpret_cast<std::uintptr_t>(detail::t_TreeWalk.Block) | kResident;
    }

    /// Counts messages of the walked block that went in place without a field's `ReleaseToFree`.
    static void CountWalked(std::uint64_t freed) noexcept
    {
        detail::t_TreeWalk.Freed += freed;
        base::detail::Freeing::CountFreedAtOnce(freed);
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

protected:
    explicit IMessage(InBlock block) noexcept : Object(CountedByMaker{}), m_Block(block.m_Tag) {}

private:
    class TreeScope;

    /// Set in `m_Block` where the message lives in the block; clear where it holds the block of its own decoding.
    static constexpr std::uintptr_t kResident = 1;

    /// A message of the block whose tree is being walked, tagged `walk`: it is counted by its block, holds no block
    /// of its own and nothing observes it, so of its destructor only the fields' part has anything to do, and a
    /// message whose fields are all numbers has nothing at all. Returns how many messages went, itself included.
    template <class T>
    [[gnu::always_inline]] static std::uint64_t DestroyInWalk(T* message, std::uintptr_t walk) noexcept
    {
        std::uint64_t freed = 1;
        if constexpr (!T::kPlainFields) {
            freed += message->T::DestroyFields(walk);
        } else {
            static_cast<void>(walk);
        }
        MessageBlock::Poison(message, sizeof(T));
        return freed;
    }

    /// A field whose message is not one of the walk's: freed as `FreeHeld` frees it where it may be, else let go.
    template <class T>
    [[gnu::noinline]] static void EndOutsideWalk(Ptr<T>& field) noexcept
    {
        FreeOutsideWalk(field);
        std::destroy_at(&field);
    }

    template <class T>
    [[gnu::noinline]] static void FreeOutsideWalk(Ptr<T>& field) noexcept
    {
        if (T* other = field.ReleaseToFree()) {
            FreeHeld(other);
        }
    }

    static MessageBlock* BlockOf(std::uintptr_t block) noexcept
    {
        return reinterpret_cast<MessageBlock*>(block & ~kResident);
    }

    static void GiveToShelves(void* memory, std::size_t size) noexcept
    {
        if (MessageShelves* shelves = kUseShelves ? MessageShelves::ThisThread() : nullptr) [[likely]] {
            shelves->Give(memory, size);
            return;
        }
        ::operator delete(memory, MessageShelves::Rounded(size));
    }

    /// Destroys a message with `destroy` while its block's tree is walked, and frees its memory.
    static void FreeOther(IMessage* message, std::size_t size, void (*destroy)(IMessage*) noexcept) noexcept;
    void LetGoOfOwnBlock() noexcept;

    // Under the address sanitizer every message that is no block's has memory of its own, so that a use after freeing
    // is still found; in a block, a message's memory is marked when it is destroyed.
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

    /// The block that the message lives in (`kResident`), or that its last decoding filled, or none.
    std::uintptr_t m_Block = 0;
};

} // namespace cspb
