#include "protocol/wire/CodedOutputStream.h"

#include "protocol/IMessage.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace cspb {
namespace {

constexpr size_t kFirstCapacity = 256;

} // namespace

void CodedOutputStream::WriteString(std::string_view text)
{
    uint8_t* place = PutVarint(Reserve(kLongestVarint + text.size()), text.size());
    m_Next = std::ranges::copy(text, place).out;
}

void CodedOutputStream::WriteTagAndString(uint32_t tag, std::string_view text)
{
    uint8_t* place = PutVarint(PutVarint(Reserve(kLongestTag + kLongestVarint + text.size()), tag), text.size());
    m_Next = std::ranges::copy(text, place).out;
}

void CodedOutputStream::WriteMessage(const IMessage* message)
{
    const size_t start = BeginBlock();
    if (message != nullptr) {
        message->Encode(*this);
    }
    EndBlock(start);
}

void CodedOutputStream::ThrowTooLong(size_t length)
{
    throw std::length_error("a block of " + std::to_string(length) + " bytes is longer than its length can say");
}

void CodedOutputStream::Grow(size_t count)
{
    const size_t size = Size();
    m_Buffer.resize(std::max({kFirstCapacity, 2 * m_Buffer.size(), size + count}));
    m_Next = m_Buffer.data() + size;
    m_End = m_Buffer.data() + m_Buffer.size();
}

} // namespace cspb
