#include "protocol/wire/CodedOutputStream.h"

#include "protocol/IMessage.h"
#include "protocol/wire/PaddedLength.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace cspb {
namespace {

constexpr size_t kFirstCapacity = 256;

[[noreturn, gnu::noinline]] void ThrowTooLong(size_t length)
{
    throw std::length_error(std::to_string(length) + "is big than int32");
}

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

size_t CodedOutputStream::BeginBlock()
{
    Reserve(PaddedLength::kSize);
    m_Size += PaddedLength::kSize;
    return m_Size;
}

void CodedOutputStream::EndBlock(size_t start)
{
    const size_t length = m_Size - start;
    if (length > PaddedLength::kMax) [[unlikely]] {
        ThrowTooLong(length);
    }
    PaddedLength::Store(m_Buffer.data() + start - PaddedLength::kSize, length);
}

void CodedOutputStream::Grow(size_t count)
{
    m_Buffer.resize(std::max({kFirstCapacity, 2 * m_Buffer.size(), m_Size + count}));
}

} // namespace cspb
