#pragma once

#include "base/bytes/Bytes.h"
#include "base/crypto/CryptoError.h"

#include <memory>
#include <string>
#include <string_view>

namespace base {

enum class RsaPadding
{
    OaepSha1,
    OaepSha256,
    Pkcs1
};

/// A public RSA key, or a pair of keys. Immutable; failures throw CryptoError.
class RsaKey
{
public:
    static RsaKey Generate(int bits = 2048);
    /// A public or private key in any of the usual structures.
    static RsaKey FromPem(std::string_view pem);
    /// A public key from two big-endian numbers.
    static RsaKey FromModulus(ByteSpan modulus, ByteSpan exponent);

    std::string PublicPem() const;
    std::string PrivatePem() const;
    Bytes Modulus() const;
    Bytes Exponent() const;

    Bytes Encrypt(ByteSpan plain, RsaPadding padding = RsaPadding::OaepSha1) const;
    /// Needs the private key.
    Bytes Decrypt(ByteSpan cipher, RsaPadding padding = RsaPadding::OaepSha1) const;

private:
    struct State;
    explicit RsaKey(std::shared_ptr<const State> state);

    std::shared_ptr<const State> m_State;
};

} // namespace base
