#pragma once

#include "net/codec/IPack.h"

namespace QEL {

/// The transport's default frame: the length, a byte of flags, a CRC-32, then the data. It reads every combination of
/// the flags, but writes neither checksums nor compressed data, and encrypts three frames in ten, at random.
class CPack final : public IPack
{
public:
    static constexpr uint8_t kIndexMask = 0x1F;
    static constexpr uint8_t kHasChecksum = 0x20;
    static constexpr uint8_t kEncrypted = 0x40;
    static constexpr uint8_t kCompressed = 0x80;

    void Encode(ByteSpan payload, PooledMemoryStream& output, AesEncryptor& encryptor, int sidx) const override;
    void Decode(ByteSpan frame, PooledMemoryStream& output, AesDecryptor& decryptor, int ridx) const override;
};

} // namespace QEL
