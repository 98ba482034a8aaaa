/*
 * Creates, reads, writes and applies RSA keys through OpenSSL. Each way to obtain a key ends in a
 * library key handle wrapped in a shared, constant state, so copies of an RsaKey refer to the same
 * key. The export and cipher methods hand that handle to local helpers, which keep library objects
 * in owning pointers so that an exception releases them.
 */
#include "base/crypto/RsaKey.h"

#include "base/crypto/OpenSsl.h"

#include <openssl/core_names.h>
#include <openssl/decoder.h>
#include <openssl/encoder.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

namespace base {
namespace {

using detail::Owned;
using detail::Require;

using Key = Owned<EVP_PKEY, EVP_PKEY_free>;
using Context = Owned<EVP_PKEY_CTX, EVP_PKEY_CTX_free>;
using Number = Owned<BIGNUM, BN_free>;

// The selection of 0 and the null structure leave the contents open, so public and private keys
// are both accepted. The decoder stores the new key through the pointer given to it, and the
// returned Key takes ownership.
Key Decode(ByteSpan encoded, const char* encoding)
{
    EVP_PKEY* key = nullptr;
    const Owned<OSSL_DECODER_CTX, OSSL_DECODER_CTX_free> decoder(
        OSSL_DECODER_CTX_new_for_pkey(&key, encoding, nullptr, "RSA", 0, nullptr, nullptr));
    // The decoder advances this pointer and lowers the size as it reads.
    const uint8_t* data = encoded.data();
    size_t size = encoded.size();
    Require(decoder && size > 0 && OSSL_DECODER_from_data(decoder.get(), &data, &size) == 1, "read the RSA key");
    return Key(key);
}

std::string EncodePem(const Key& key, int selection, const char* structure)
{
    const Owned<OSSL_ENCODER_CTX, OSSL_ENCODER_CTX_free> encoder(
        OSSL_ENCODER_CTX_new_for_pkey(key.get(), selection, "PEM", structure, nullptr));
    // Starting from null makes the encoder allocate the buffer, which is then ours to free.
    uint8_t* data = nullptr;
    size_t size = 0;
    Require(encoder && OSSL_ENCODER_to_data(encoder.get(), &data, &size) == 1, "write the RSA key");
    std::string pem = ToText({data, size});
    // The text may be a private key, so the buffer is wiped before it is freed.
    OPENSSL_clear_free(data, size);
    return pem;
}

Number ToNumber(ByteSpan bigEndian)
{
    return Number(BN_bin2bn(bigEndian.data(), static_cast<int>(bigEndian.size()), nullptr));
}

// The bytes are big-endian without leading zeros: an exponent of 65537 gives the three bytes 01 00
// 01. The library allocates the number, and the owner below frees it.
Bytes ParameterOf(const Key& key, const char* name)
{
    BIGNUM* value = nullptr;
    Require(EVP_PKEY_get_bn_param(key.get(), name, &value) == 1, "read the RSA key");
    const Number owner(value);
    Bytes bytes(static_cast<size_t>(BN_num_bytes(value)));
    BN_bn2bin(value, bytes.data());
    return bytes;
}

bool SetPadding(EVP_PKEY_CTX* context, RsaPadding padding)
{
    if (padding == RsaPadding::Pkcs1) {
        return EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING) > 0;
    }
    // OAEP has to be chosen before its digest is set. These calls can fail with a negative value
    // as well as 0, hence the comparison with 0.
    return EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_OAEP_PADDING) > 0 &&
           EVP_PKEY_CTX_set_rsa_oaep_md(context, padding == RsaPadding::OaepSha1 ? EVP_sha1() : EVP_sha256()) > 0;
}

// Encryption and decryption differ only in the two library functions passed as Start and Run. The
// order in the check matters: padding can be set only on a context that Start has prepared.
template <auto Start, auto Run>
Bytes Apply(const Key& key, ByteSpan input, RsaPadding padding, const char* action)
{
    const Context context(EVP_PKEY_CTX_new(key.get(), nullptr));
    Bytes output(static_cast<size_t>(EVP_PKEY_get_size(key.get())));
    // Goes in as the room available, the key's size in bytes, and comes back as the length
    // written. Decryption usually gives less, so the output is cut to it.
    size_t size = output.size();
    Require(context && Start(context.get()) == 1 && SetPadding(context.get(), padding) &&
                Run(context.get(), output.data(), &size, input.data(), input.size()) == 1,
            action);
    output.resize(size);
    return output;
}

} // namespace

struct RsaKey::State
{
    explicit State(Key key) : Value(std::move(key)) {}

    Key Value;
};

RsaKey::RsaKey(std::shared_ptr<const State> state) : m_State(std::move(state)) {}

RsaKey RsaKey::Generate(int bits)
{
    // The length is a variadic argument that the library reads as size_t, so passing the int
    // without the cast would be wrong.
    Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(bits)));
    Require(key != nullptr, "generate an RSA key");
    return RsaKey(std::make_shared<State>(std::move(key)));
}

RsaKey RsaKey::FromPem(std::string_view pem)
{
    return RsaKey(std::make_shared<State>(Decode(AsBytes(pem), "PEM")));
}

RsaKey RsaKey::FromModulus(ByteSpan modulus, ByteSpan exponent)
{
    const Number n = ToNumber(modulus);
    const Number e = ToNumber(exponent);
    const Owned<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free> builder(OSSL_PARAM_BLD_new());
    // An empty span would turn into the number 0 rather than an error, so emptiness is checked
    // separately.
    Require(!modulus.empty() && !exponent.empty() && builder &&
                OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) == 1 &&
                OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_E, e.get()) == 1,
            "read the RSA key");
    // The builder only refers to the two numbers until this call, so they must live at least this
    // long.
    const Owned<OSSL_PARAM, OSSL_PARAM_free> parameters(OSSL_PARAM_BLD_to_param(builder.get()));
    const Context context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    EVP_PKEY* key = nullptr;
    // Only the public part is built, so such a key encrypts but cannot decrypt.
    Require(context && EVP_PKEY_fromdata_init(context.get()) == 1 &&
                EVP_PKEY_fromdata(context.get(), &key, EVP_PKEY_PUBLIC_KEY, parameters.get()) == 1,
            "read the RSA key");
    return RsaKey(std::make_shared<State>(Key(key)));
}

// Works for a pair as well, leaving the private part out.
std::string RsaKey::PublicPem() const
{
    return EncodePem(m_State->Value, EVP_PKEY_PUBLIC_KEY, "SubjectPublicKeyInfo");
}

std::string RsaKey::PrivatePem() const
{
    return EncodePem(m_State->Value, EVP_PKEY_KEYPAIR, "PrivateKeyInfo");
}

Bytes RsaKey::Modulus() const
{
    return ParameterOf(m_State->Value, OSSL_PKEY_PARAM_RSA_N);
}

Bytes RsaKey::Exponent() const
{
    return ParameterOf(m_State->Value, OSSL_PKEY_PARAM_RSA_E);
}

// Padding limits the input: a 2048-bit key has 256 bytes, which leaves 214 for OaepSha1, 190 for
// OaepSha256 and 245 for Pkcs1. Longer input throws.
Bytes RsaKey::Encrypt(ByteSpan plain, RsaPadding padding) const
{
    return Apply<EVP_PKEY_encrypt_init, EVP_PKEY_encrypt>(m_State->Value, plain, padding, "encrypt with the RSA key");
}

Bytes RsaKey::Decrypt(ByteSpan cipher, RsaPadding padding) const
{
    return Apply<EVP_PKEY_decrypt_init, EVP_PKEY_decrypt>(m_State->Value, cipher, padding, "decrypt with the RSA key");
}

} // namespace base
