/*
 * Frames a payload as its unencrypted length and then the ciphertext, and decrypts a frame's body;
 * the cipher adds no bytes, so both sizes agree.
 */
#include "net/codec/QELPack.h"

#include "net/socket/NetHelper.h"

namespace QEL {

void QELPack::Encode(ByteSpan payload, PooledMemoryStream& output, AesEncryptor& encryptor, int /*sidx*/) const
{
    output.Write(NetHelper::ToBytes(static_cast<uint32_t>(payload.size())));
    encryptor.Transform(payload, output.Extend(payload.size()));
}

void QELPack::Decode(ByteSpan frame, PooledMemoryStream& output, AesDecryptor& decryptor, int /*ridx*/) const
{
    decryptor.Transform(frame, output.Extend(frame.size()));
}

} // namespace QEL
