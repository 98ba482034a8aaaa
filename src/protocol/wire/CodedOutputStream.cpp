#include "protocol/wire/CodedOutputStream.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace cspb {
namespace {

constexpr size_t kFirstCapacity = 256;

} // namespace

void CodedOutputStream::ThrowTooLong(size_t length)
{
    throw std::length_error("a block of " + std::to_string(length) + " bytes is longer than its length can say");
}

uint8_t* CodedOutputStream::Grow(uint8_t* place, size_t count)
{
    const size_t next = Size();
    const size_t offset = OffsetOf(place);
    m_Buffer.resize(std::max({kFirstCapacity, 2 * m_Buffer.size(), offset + count}));
    m_Next = m_Buffer.data() + next;
    m_End = m_Buffer.data() + m_Buffer.size();
    return m_Buffer.data() + offset;
}

} // namespace cspb
