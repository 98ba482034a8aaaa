#pragma once

#include "base/bytes/Bytes.h"
#include "protocol/Fwd.h"
#include "protocol/wire/PaddedLength.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

namespace cspb {

/// Reads wire values from bytes that it does not own and does not trust. Every fault throws DecodeError, after
/// which the stream is of no further use. For one thread at a time.
class CodedInputStream
{
public:
    static constexpr size_t kMaxInputSize = size_t{64} << 20;
    static constexpr int kMaxDepth = 64;

    explicit CodedInputStream(ByteSpan input);

    /// At the end of the innermost block, or of the input.
    bool AtEnd() const { return m_Next == m_Limit; }

    /// 0 at the end.
    uint32_t ReadTag()
    {
        if (AtEnd()) {
            return 0;
        }
        const auto tag = static_cast<uint32_t>(ReadVarint());
        if (tag == 0) [[unlikely]] {
            Fail("a tag is zero");
        }
        return tag;
    }

    /// Takes the tag that follows if it is `kTag` in its shortest form, and tells whether it did; else reads nothing.
    /// A tag of another field, of another form, a zero or a broken one is left for `ReadTag`, which reads it as before.
    template <uint32_t kTag>
    [[gnu::always_inline]] bool TakeTag()
    {
        static_assert(kTag != 0);
        if constexpr (kTag < 0x80) {
            if (!AtEnd() && *m_Next == kTag) [[likely]] {
                ++m_Next;
                return true;
            }
            return false;
        } else if constexpr (kTag < 0x4000) {
            constexpr auto kFirst = static_cast<uint8_t>(kTag | 0x80);
            constexpr auto kSecond = static_cast<uint8_t>(kTag >> 7);
            if (Remaining() >= 2 && m_Next[0] == kFirst && m_Next[1] == kSecond) [[likely]] {
                m_Next += 2;
                return true;
            }
            return false;
        } else {
            const uint8_t* start = m_Next;
            if (!AtEnd() && ReadVarint() == kTag) {
                return true;
            }
            m_Next = start;
            return false;
        }
    }

    uint64_t ReadVarint()
    {
        if (!AtEnd() && *m_Next < 0x80) [[likely]] {
            return *m_Next++;
        }
        const VarintRead read = ReadLongVarint(m_Next, m_Limit, m_End);
        m_Next = read.Next;
        return read.Value;
    }

    /// A number of four or eight bytes, lowest byte first.
    template <class T>
    T ReadFixed()
    {
        static_assert(std::endian::native == std::endian::little);
        T value;
        std::memcpy(&value, Take(sizeof value), sizeof value);
        return value;
    }

    /// Always valid UTF-8: broken sequences become replacement characters.
    std::string ReadString();

    /// Confines reading to the nested message, packed list or map entry that follows. Read it to its end, then
    /// hand the result to EndBlock.
    [[nodiscard, gnu::always_inline]] const uint8_t* BeginBlock()
    {
        uint64_t length = 0;
        if (Remaining() >= PaddedLength::kSize && PaddedLength::TryLoad(m_Next, length)) [[likely]] {
            if (length <= Remaining() - PaddedLength::kSize && m_Depth < kMaxDepth) [[likely]] {
                m_Next += PaddedLength::kSize;
                ++m_Depth;
                return std::exchange(m_Limit, m_Next + length);
            }
        }
        return BeginOtherBlock();
    }

    void EndBlock(const uint8_t* outerLimit)
    {
        m_Limit = outerLimit;
        --m_Depth;
    }

    /// The bytes left in the innermost block.
    size_t Remaining() const { return static_cast<size_t>(m_Limit - m_Next); }

    /// The bytes of the block that follows, its length included, if its length has the padded form; else that of
    /// the length alone. Reads nothing.
    size_t NextBlockSize() const
    {
        uint64_t length = 0;
        if (Remaining() >= PaddedLength::kSize && PaddedLength::TryLoad(m_Next, length) && length <= Remaining()) {
            return PaddedLength::kSize + length;
        }
        return PaddedLength::kSize;
    }

    /// How many varints end in the rest of the innermost block.
    size_t VarintsLeft() const;

    /// Passes over the value that belongs to the tag just read.
    void SkipLastField(uint32_t tag);

    [[noreturn]] static void Fail(const char* reason);

    /// The decoding whose nested messages go into one block, which its root holds.
    struct Tree
    {
        IMessage* Root = nullptr;
        std::size_t Expected = 0;
        MessageBlock* Block = nullptr;
    };

    /// Begins or ends a tree, and returns the one before.
    Tree SwapTree(const Tree& tree) noexcept { return std::exchange(m_Tree, tree); }

    /// The block of the tree, opened for its first nested message; none where the decoded message fills none.
    [[gnu::always_inline]] MessageBlock* NestedBlock()
    {
        if (m_Tree.Block != nullptr) [[likely]] {
            return m_Tree.Block;
        }
        return m_Tree.Root != nullptr ? OpenBlock() : nullptr;
    }

private:
    MessageBlock* OpenBlock();

    /// A varint and the place after it, handed back in registers, so that reading goes on without waiting for the
    /// place to come back from memory.
    struct VarintRead
    {
        uint64_t Value;
        const uint8_t* Next;
    };

    static VarintRead ReadLongVarint(const uint8_t* next, const uint8_t* limit, const uint8_t* end);
    [[gnu::noinline]] static VarintRead ReadVarintByBytes(const uint8_t* next, const uint8_t* limit);
    [[gnu::noinline]] const uint8_t* BeginOtherBlock();
    const uint8_t* Take(uint64_t count);
    void Require(uint64_t count) const
    {
        if (count > Remaining()) [[unlikely]] {
            Fail("it ends inside a field");
        }
    }
    void Descend()
    {
        if (++m_Depth > kMaxDepth) [[unlikely]] {
            Fail("it is nested too deeply");
        }
    }
    void SkipGroup(uint32_t fieldNumber);

    const uint8_t* m_Next;
    const uint8_t* m_Limit; // of the innermost block
    const uint8_t* m_End;   // of the whole input, up to which bytes may be looked at
    int m_Depth = 0;
    Tree m_Tree;
};

} // namespace cspb
