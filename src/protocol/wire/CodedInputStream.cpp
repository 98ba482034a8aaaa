#include "protocol/wire/CodedInputStream.h"

#include "base/text/Utf.h"
#include "protocol/IMessage.h"
#include "protocol/memory/MessageBlock.h"
#include "protocol/wire/DecodeError.h"
#include "protocol/wire/PaddedLength.h"
#include "protocol/wire/WireType.h"

#include <array>
#include <bit>
#include <cstring>
#include <string_view>
#include <utility>

namespace cspb {
namespace {

constexpr size_t kMaxVarintSize = 10;
constexpr size_t kShortVarintSize = 5;

/// The continuation bits of the first `i` bytes of a varint, each at its place in the sum of its bytes.
constexpr auto kContinuationBits = [] {
    std::array<uint64_t, kShortVarintSize> bits{};
    for (size_t i = 1; i < bits.size(); ++i) {
        bits[i] = bits[i - 1] + (uint64_t{0x80} << (7 * (i - 1)));
    }
    return bits;
}();

} // namespace

CodedInputStream::CodedInputStream(ByteSpan input)
    : m_Next(input.data()), m_Limit(input.data() + input.size()), m_End(m_Limit)
{
    if (input.size() > kMaxInputSize) {
        Fail("it is larger than 64 MiB");
    }
}

std::string CodedInputStream::ReadString()
{
    const uint64_t length = ReadVarint();
    const std::string_view text = AsText({Take(length), length});
    return IsValidUtf8(text) ? std::string(text) : ReplaceInvalidUtf8(text);
}

// Any form of varint for the length, or a block that is too long or too deep, which fails.
const uint8_t* CodedInputStream::BeginOtherBlock()
{
    uint64_t length = 0;
    if (Remaining() >= PaddedLength::kSize && PaddedLength::TryLoad(m_Next, length)) {
        m_Next += PaddedLength::kSize;
    } else {
        length = ReadVarint();
    }
    Require(length);
    Descend();
    return std::exchange(m_Limit, m_Next + length);
}

MessageBlock* CodedInputStream::OpenBlock()
{
    m_Tree.Block = MessageBlock::Open(m_Tree.Expected);
    IMessage::HoldBlock(*m_Tree.Root, *m_Tree.Block);
    return m_Tree.Block;
}

size_t CodedInputStream::VarintsLeft() const
{
    size_t count = 0;
    for (const uint8_t* byte = m_Next; byte != m_Limit; ++byte) {
        count += *byte < 0x80 ? 1 : 0;
    }
    return count;
}

void CodedInputStream::SkipLastField(uint32_t tag)
{
    switch (WireTypeOf(tag)) {
    case WireType::Varint:
        ReadVarint();
        return;
    case WireType::Fixed64:
        Take(sizeof(uint64_t));
        return;
    case WireType::LengthDelimited:
        Take(ReadVarint());
        return;
    case WireType::StartGroup:
        SkipGroup(FieldNumberOf(tag));
        return;
    case WireType::EndGroup:
        Fail("a group ends that never began");
    case WireType::Fixed32:
        Take(sizeof(uint32_t));
        return;
    }
    Fail("a tag has an unknown wire type");
}

void CodedInputStream::Fail(const char* reason)
{
    throw DecodeError(std::string("malformed message: ") + reason);
}

// By hand because protozero's decoder, with its exceptions translated, makes a whole decode several percent slower.
// A varint of two to five bytes, which holds any number below 2^35 and so every id and table row of the protocol, is
// summed byte by byte, each byte added at its place, and the continuation bits of the bytes before the last taken away
// at once where it ends. Each field's numbers mostly have one width, so the branches are well predicted, and the place
// after the varint is known as soon as its last byte is: the sum is left to finish while reading goes on. Pressing the
// seven-bit groups of the whole word together was a chain of a dozen steps before the value was there, and made
// decoding the city some 3 % slower. With eight bytes of the input at hand, a longer varint of up to eight bytes is
// read as one word: the lowest byte without its high bit ends it, and the seven-bit groups before it are pressed
// together in three steps. The word may reach beyond the innermost block, but what lies there is only used if the
// varint ends within it.
CodedInputStream::VarintRead CodedInputStream::ReadLongVarint(const uint8_t* next, const uint8_t* limit,
                                                              const uint8_t* end)
{
    if (static_cast<size_t>(limit - next) >= kShortVarintSize && next[0] >= 0x80) [[likely]] {
        uint64_t value = next[0];
#pragma unroll
        for (size_t i = 1; i < kShortVarintSize; ++i) {
            const uint64_t byte = next[i];
            value += byte << (7 * i);
            if (byte < 0x80) {
                return {value - kContinuationBits[i], next + i + 1};
            }
        }
    }
    if (static_cast<size_t>(end - next) >= sizeof(uint64_t)) [[likely]] {
        uint64_t word = 0;
        std::memcpy(&word, next, sizeof word);
        const uint64_t ends = ~word & 0x8080808080808080;
        const auto size = static_cast<size_t>(std::countr_zero(ends) + 1) / 8; // 8 for none: a longer varint
        if (ends != 0 && size <= static_cast<size_t>(limit - next)) [[likely]] {
            uint64_t value = word & (ends ^ (ends - 1)) & 0x7F7F7F7F7F7F7F7F;
            value = (value & 0x007F007F007F007F) | (value & 0x7F007F007F007F00) >> 1;
            value = (value & 0x00003FFF00003FFF) | (value & 0x3FFF00003FFF0000) >> 2;
            value = (value & 0x000000000FFFFFFF) | (value & 0x0FFFFFFF00000000) >> 4;
            return {value, next + size};
        }
    }
    return ReadVarintByBytes(next, limit);
}

CodedInputStream::VarintRead CodedInputStream::ReadVarintByBytes(const uint8_t* next, const uint8_t* limit)
{
    const auto available = static_cast<size_t>(limit - next);
    uint64_t value = 0;
#pragma unroll
    for (size_t i = 0; i < kMaxVarintSize; ++i) {
        if (i == available) [[unlikely]] {
            Fail("it ends inside a field");
        }
        value |= uint64_t{next[i] & 0x7Fu} << (7 * i);
        if (next[i] < 0x80) {
            return {value, next + i + 1};
        }
    }
    Fail("a varint is longer than ten bytes");
}

const uint8_t* CodedInputStream::Take(uint64_t count)
{
    Require(count);
    return std::exchange(m_Next, m_Next + count);
}

void CodedInputStream::SkipGroup(uint32_t fieldNumber)
{
    Descend();
    const uint32_t endTag = MakeTag(fieldNumber, WireType::EndGroup);
    for (uint32_t tag = ReadTag(); tag != endTag; tag = ReadTag()) {
        if (tag == 0) {
            Fail("it ends inside a group");
        }
        SkipLastField(tag);
    }
    --m_Depth;
}

} // namespace cspb
