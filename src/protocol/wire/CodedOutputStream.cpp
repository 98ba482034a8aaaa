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
    WriteVarint(text.size());
    std::ranges::copy(text, reinterpret_cast<char*>(Reserve(text.size())));
    m_Size += text.size();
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
    m_Buffer.resize(std::max({kFirstCapacity, 2 * m_Buffer.size(), m_Size + count}));
}

} // namespace cspb
