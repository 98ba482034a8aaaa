/*
 * Holds the reader's checks on positions and counts, its variable-length numbers and its copying
 * reads, which go through ReadSpan and so fail before the position moves.
 */
#include "base/bytes/ByteReader.h"

#include "base/text/Format.h"

namespace base {

void ByteReader::Seek(size_t position)
{
    // A position equal to the size is allowed and means the end.
    if (position > Size()) {
        throw EndOfData(Format("Position {0} lies beyond the {1} bytes of the data.", position, Size()));
    }
    m_Position = position;
}

uint64_t ByteReader::ReadVarUInt()
{
    uint64_t value = 0;
    // The bytes 0x96 0x01 give 22 + (1 << 7) = 150. Ten bytes are the most that are read, the last
    // with a shift of 63.
    for (int shift = 0; shift < 64; shift += 7) {
        const uint8_t byte = ReadByte();
        value |= uint64_t{byte & 0x7Fu} << shift;
        if (byte < 0x80) {
            return value;
        }
    }
    throw FormatError(Format("The variable-length number before position {0} is too long.", m_Position));
}

Bytes ByteReader::ReadBytes(size_t count)
{
    const ByteSpan bytes = ReadSpan(count);
    return {bytes.begin(), bytes.end()};
}

std::string ByteReader::ReadText(size_t byteCount)
{
    return ToText(ReadSpan(byteCount));
}

std::string ByteReader::ReadString()
{
    return ReadText(ReadVarUInt());
}

size_t ByteReader::ReadCount(size_t elementSize)
{
    return CheckCount(ReadUInt32(), elementSize);
}

size_t ByteReader::CheckCount(size_t count, size_t elementSize) const
{
    // Dividing avoids the overflow that count times size could cause, and the maximum avoids
    // division by zero. Ten bytes left allow two elements of four bytes.
    if (count > Remaining() / std::max<size_t>(elementSize, 1)) {
        throw EndOfData(Format("{0} elements cannot follow at position {1} of {2}.", count, m_Position, Size()));
    }
    return count;
}

void ByteReader::ThrowEndOfData(size_t wanted) const
{
    throw EndOfData(Format("Unable to read {0} bytes at position {1} of {2}.", wanted, m_Position, Size()));
}

} // namespace base
