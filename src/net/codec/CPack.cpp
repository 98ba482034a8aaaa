/*
 * Builds and takes apart the default frame. Decoding checks the whole header before it touches the
 * cipher or the output, then undoes encryption before compression. The cipher stream moves on only
 * with encrypted frames, so both ends must process the frames in the same order.
 */
#include "net/codec/CPack.h"

#include "base/compression/Lz4.h"
#include "base/crypto/Hash.h"
#include "base/crypto/SecureRandom.h"
#include "base/text/Format.h"
#include "net/socket/NetHelper.h"

namespace QEL {
namespace {

// One byte of flags and index, then four of checksum; the length in front is not counted.
constexpr size_t kHeaderSize = 5;

/// Not drawn from the game's generator, whose sequence a sending thread must not disturb.
bool DrawWhetherToEncrypt()
{
    return NetHelper::ToUInt32(SecureRandomBytes(sizeof(uint32_t))) % 10 < 3;
}

void CheckHeader(ByteSpan frame, int expectedIndex)
{
    // Comes first, because the checks below read the first five bytes.
    if (frame.size() < kHeaderSize) {
        throw FormatError(Format("Recv error: a frame of {0} bytes has no header", frame.size()));
    }
    if (const int index = frame[0] & CPack::kIndexMask; index != expectedIndex) {
        throw FormatError(Format("Recv error idx {0}   lidx{1}", index, expectedIndex));
    }
    const auto stored = static_cast<int32_t>(NetHelper::ToUInt32(frame.subspan(1)));
    // The checksum covers the data as received, still encrypted and packed. Without the flag the
    // stored field must be 0, or the frame is refused.
    const auto computed = static_cast<int32_t>(frame[0] & CPack::kHasChecksum ? Crc32(frame.subspan(kHeaderSize)) : 0);
    if (stored != computed) {
        throw FormatError(Format("Recv error crc32 {0}   ncrc32{1}", stored, computed));
    }
}

/// Data that do not unpack are refused with the codec's own message, whatever the decompressor had against them.
Bytes Unpack(ByteSpan packed)
{
    try {
        return Lz4::UnZip(packed);
    } catch (const FormatError&) {
        throw FormatError("Recv Decode data null");
    }
}

} // namespace

void CPack::Encode(ByteSpan payload, PooledMemoryStream& output, AesEncryptor& encryptor, int sidx) const
{
    const bool encrypt = DrawWhetherToEncrypt();
    // The length leaves out its own four bytes: a payload of 10 bytes is announced as 15.
    output.Write(NetHelper::ToBytes(static_cast<uint32_t>(kHeaderSize + payload.size())));
    // The index takes the low five bits, the flags the rest: index 3, encrypted, gives 0x43.
    output.Extend(1).front() = static_cast<uint8_t>((sidx & kIndexMask) | (encrypt ? kEncrypted : 0));
    output.Write(NetHelper::ToBytes(0));
    if (encrypt) {
        encryptor.Transform(payload, output.Extend(payload.size()));
    } else {
        output.Write(payload);
    }
}

void CPack::Decode(ByteSpan frame, PooledMemoryStream& output, AesDecryptor& decryptor, int ridx) const
{
    CheckHeader(frame, ridx);
    const ByteSpan data = frame.subspan(kHeaderSize);
    switch (frame[0] & (kEncrypted | kCompressed)) {
    case kEncrypted | kCompressed:
        output.Write(Unpack(decryptor.Transform(data)));
        break;
    case kEncrypted:
        decryptor.Transform(data, output.Extend(data.size()));
        break;
    case kCompressed:
        output.Write(Unpack(data));
        break;
    default:
        output.Write(data);
        break;
    }
}

} // namespace QEL
