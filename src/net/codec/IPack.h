#pragma once

#include "base/bytes/Bytes.h"
#include "base/crypto/Aes.h"
#include "net/Fwd.h"
#include "net/codec/PooledMemoryStream.h"

namespace QEL {

/// The two directions of a session. Each is one counter-mode stream whose key and first counter are the session key.
using AesEncryptor = AesCtr;
using AesDecryptor = AesCtr;

/// Turns a payload into a frame and back. Every frame begins with the number of bytes that follow; the rest is the
/// codec's. Codecs have no state, so threads and connections may share one.
class IPack
{
public:
    /// Each direction numbers its frames from 0, modulo this.
    static constexpr int kIndexCount = 31;

    virtual ~IPack() = default;

    /// Appends one whole frame, with its length.
    virtual void Encode(ByteSpan payload, PooledMemoryStream& output, AesEncryptor& encryptor, int sidx) const = 0;
    /// Appends the payload of a frame that is given without its length. Throws FormatError.
    virtual void Decode(ByteSpan frame, PooledMemoryStream& output, AesDecryptor& decryptor, int ridx) const = 0;

    /// Whether a frame's payload is nothing but its bytes decrypted, as the next part of the direction's stream,
    /// whatever their index: a reader may then decrypt them as they arrive, straight into the payload, instead of
    /// gathering the whole frame and calling `Decode`.
    virtual bool DecodesAsItArrives() const { return false; }
};

} // namespace QEL
