#include "protocol/IMessage.h"

#include "protocol/memory/MessageBlock.h"
#include "protocol/wire/CodedInputStream.h"
#include "protocol/wire/CodedOutputStream.h"

#include <utility>

namespace cspb {

constinit thread_local detail::TreeWalk detail::t_TreeWalk{};

namespace {

/// A decoded tree takes some six to seven times the room of its bytes: every nested message costs at least six bytes on
/// the wire and some forty in memory.
constexpr std::size_t kExpansion = 8;

} // namespace

/// The tree of one decoding in the input, ended also when the decoding fails: its block is closed, its messages join
/// the count of living objects, and the input's tree before it comes back.
class IMessage::TreeScope
{
public:
    TreeScope(CodedInputStream& input, const CodedInputStream::Tree& tree) noexcept
        : m_Input(input), m_Outer(input.SwapTree(tree))
    {}
    TreeScope(const TreeScope&) = delete;
    TreeScope& operator=(const TreeScope&) = delete;
    ~TreeScope()
    {
        if (MessageBlock* block = m_Input.SwapTree(m_Outer).Block) {
            CountLivingByMaker(static_cast<std::int64_t>(block->Made()));
            block->Close();
        }
    }

private:
    CodedInputStream& m_Input;
    CodedInputStream::Tree m_Outer;
};

void IMessage::operator delete(IMessage* message, std::destroying_delete_t, std::size_t size) noexcept
{
    FreeOther(message, size, [](IMessage* other) noexcept { other->~IMessage(); });
}

void IMessage::FreeOther(IMessage* message, std::size_t size, void (*destroy)(IMessage*) noexcept) noexcept
{
    const std::uintptr_t tag = message->m_Block;
    MessageBlock* block = BlockOf(tag);
    if (block == nullptr) {
        destroy(message);
        GiveToShelves(message, size);
        return;
    }
    const bool resident = (tag & kResident) != 0;
    if (!resident) {
        // The walk lets go of the block for the message's own hold.
        message->m_Block = 0;
    }
    const detail::TreeWalk outer = std::exchange(detail::t_TreeWalk, {.Block = block, .Freed = 0});
    destroy(message);
    const std::uint64_t freed = std::exchange(detail::t_TreeWalk, outer).Freed;
    if (resident) {
        MessageBlock::Poison(message, size);
    } else {
        GiveToShelves(message, size);
    }
    // The block counted its messages, and takes out those that went; a message that holds it counted itself.
    CountLivingByMaker(-static_cast<std::int64_t>(resident ? freed + 1 : freed));
    // Either the message's own place in the block, or its hold on it.
    block->LetGo(freed + 1);
}

void IMessage::LetGoOfOwnBlock() noexcept
{
    if (m_Block != 0 && (m_Block & kResident) == 0) {
        BlockOf(std::exchange(m_Block, 0))->LetGo(1);
    }
}

void IMessage::Decode(CodedInputStream& input)
{
    ResetFields();
    // A message that lives in another decoding's block fills no block of its own: its new messages take the shelves.
    if ((m_Block & kResident) != 0) {
        const TreeScope shelves(input, {});
        ReadFields(input);
        return;
    }
    LetGoOfOwnBlock();
    const TreeScope tree(input, {.Root = this, .Expected = kExpansion * input.Remaining()});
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
