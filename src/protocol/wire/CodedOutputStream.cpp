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
    throw std::length_error(std::to_string(length) + "is big than int32");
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
