#include "protocol/wire/CodedInputStream.h"

#include "base/text/Utf.h"
#include "protocol/IMessage.h"
#include "protocol/wire/DecodeError.h"
#include "protocol/wire/PaddedLength.h"
#include "protocol/wire/WireType.h"

#include <string_view>
#include <utility>

namespace cspb {
namespace {

constexpr size_t kMaxVarintSize = 10;

} // namespace

CodedInputStream::CodedInputStream(ByteSpan input) : m_Next(input.data()), m_Limit(input.data() + input.size())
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

[[gnu::flatten]] void CodedInputStream::ReadMessage(IMessage& message)
{
    const uint8_t* outerLimit = BeginBlock();
    message.ReadFields(*this);
    EndBlock(outerLimit);
}

const uint8_t* CodedInputStream::BeginBlock()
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

void CodedInputStream::EndBlock(const uint8_t* outerLimit)
{
    m_Limit = outerLimit;
    --m_Depth;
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
uint64_t CodedInputStream::ReadLongVarint()
{
    const size_t available = Remaining();
    uint64_t value = 0;
#pragma unroll
    for (size_t i = 0; i < kMaxVarintSize; ++i) {
        if (i == available) [[unlikely]] {
            Fail("it ends inside a field");
        }
        value |= uint64_t{m_Next[i] & 0x7Fu} << (7 * i);
        if (m_Next[i] < 0x80) {
            m_Next += i + 1;
            return value;
        }
    }
    Fail("a varint is longer than ten bytes");
}

const uint8_t* CodedInputStream::Take(uint64_t count)
{
    Require(count);
    return std::exchange(m_Next, m_Next + count);
}

void CodedInputStream::Require(uint64_t count) const
{
    if (count > Remaining()) [[unlikely]] {
        Fail("it ends inside a field");
    }
}

void CodedInputStream::Descend()
{
    if (++m_Depth > kMaxDepth) [[unlikely]] {
        Fail("it is nested too deeply");
    }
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
