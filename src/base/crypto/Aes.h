#pragma once

#include "base/bytes/Bytes.h"
#include "base/crypto/CryptoError.h"

#include <memory>
#include <span>

// AES with keys of 16, 24 or 32 bytes. Failures throw CryptoError.
namespace base {

constexpr size_t kAesBlockSize = 16;

/// Chained blocks with PKCS #7 padding.
Bytes AesCbcEncrypt(ByteSpan key, ByteSpan iv, ByteSpan plain);
Bytes AesCbcDecrypt(ByteSpan key, ByteSpan iv, ByteSpan cipher);

/// Authenticated encryption (GCM) for data at rest: a random nonce, the cipher text, the tag.
Bytes AesSeal(ByteSpan key, ByteSpan plain);
Bytes AesOpen(ByteSpan key, ByteSpan sealed);

/// One direction of a counter-mode stream. The 16-byte counter is big-endian, and the key stream runs on from call
/// to call, in the middle of a block too. Encrypting and decrypting are the same. For one thread at a time. Where the
/// processor has 256-bit AES instructions it runs on a kernel of our own, some twice as fast as the library's there.
class AesCtr
{
public:
    AesCtr(ByteSpan key, ByteSpan counter);
    AesCtr(AesCtr&&) noexcept;
    AesCtr& operator=(AesCtr&&) noexcept;
    ~AesCtr();

    Bytes Transform(ByteSpan data);
    /// The output must be at least as long as the data.
    void Transform(ByteSpan data, std::span<uint8_t> output);

private:
    struct State;
    std::unique_ptr<State> m_State;
};

} // namespace base
