/*
 * Appends numbers, bytes and length-prefixed text to a growing buffer, and can replace bytes
 * already in it.
 */
#include "base/bytes/ByteWriter.h"

#include <stdexcept>

namespace base {

void ByteWriter::WriteVarUInt(uint64_t value)
{
    // 150 is written as 0x96 0x01, and zero as a single zero byte.
    for (; value >= 0x80; value >>= 7) {
        m_Data.push_back(static_cast<uint8_t>(value | 0x80));
    }
    m_Data.push_back(static_cast<uint8_t>(value));
}

void ByteWriter::WriteBytes(ByteSpan bytes)
{
    m_Data.insert(m_Data.end(), bytes.begin(), bytes.end());
}

void ByteWriter::WriteString(std::string_view text)
{
    WriteVarUInt(text.size());
    WriteText(text);
}

void ByteWriter::Overwrite(size_t position, ByteSpan bytes)
{
    // The position is tested first so that the subtraction cannot wrap.
    if (position > Size() || bytes.size() > Size() - position) {
        throw std::out_of_range("Only bytes that were written can be overwritten.");
    }
    std::ranges::copy(bytes, m_Data.data() + position);
}

} // namespace base
