#pragma once

#include "net/codec/IPack.h"

namespace QEL {

/// The game server's frame: the length, then the encrypted payload. Garbage shows only in the message layer.
class QELPack final : public IPack
{
public:
    void Encode(ByteSpan payload, PooledMemoryStream& output, AesEncryptor& encryptor, int sidx) const override;
    void Decode(ByteSpan frame, PooledMemoryStream& output, AesDecryptor& decryptor, int ridx) const override;
    bool DecodesAsItArrives() const override { return true; }
};

} // namespace QEL
