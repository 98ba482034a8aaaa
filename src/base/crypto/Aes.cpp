/*
 * Runs AES through OpenSSL in three forms: CBC, sealed GCM messages and a counter-mode stream. The
 * CBC and GCM functions each make a local cipher object, put one message through it and drop it. A
 * counter stream instead keeps its kernel or library cipher between calls, and with it the
 * position in the key stream. Checks go through Require, which turns a failure into a CryptoError.
 */
#include "base/crypto/Aes.h"

#include "base/crypto/AesCtrKernel.h"
#include "base/crypto/OpenSsl.h"
#include "base/crypto/SecureRandom.h"
#include "base/text/Format.h"

#include <openssl/evp.h>

#include <optional>

namespace base {
namespace {

using detail::Require;

constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;

enum class Direction
{
    Decrypt,
    Encrypt
};

// One library context, set up for one key, one initial vector and one direction. Update may run
// many times, Finish once at the end. With GCM the tag is set before Finish when decrypting, and
// read after it when encrypting.
class Cipher
{
public:
    Cipher(std::string_view mode, Direction direction, ByteSpan key, ByteSpan iv)
    {
        // The key's length picks the algorithm: 32 bytes with "gcm" give "aes-256-gcm". A length
        // that AES lacks names no cipher, so the lookup gives null.
        const EVP_CIPHER* algorithm = EVP_get_cipherbyname(Format("aes-{0}-{1}", key.size() * 8, mode).c_str());
        Require(algorithm, "use an AES key of this length");
        // The library takes the key and the vector as bare pointers, so a short vector has to be
        // caught before it reads them.
        Require(std::ssize(iv) == EVP_CIPHER_get_iv_length(algorithm), "use an initial vector of this length");
        Require(m_Context && EVP_CipherInit_ex(m_Context.get(), algorithm, nullptr, key.data(), iv.data(),
                                               direction == Direction::Encrypt) == 1,
                "start a cipher");
    }

    Bytes Update(ByteSpan input)
    {
        // With CBC a call can also give out bytes held back from the one before, hence the extra
        // block of room.
        Bytes output(input.size() + kAesBlockSize);
        output.resize(Update(input, output));
        return output;
    }

    size_t Update(ByteSpan input, std::span<uint8_t> output)
    {
        int count = 0;
        Require(input.empty() || EVP_CipherUpdate(m_Context.get(), output.data(), &count, input.data(),
                                                  static_cast<int>(input.size())) == 1,
                "run a cipher");
        return static_cast<size_t>(count);
    }

    /// For a cipher made to encrypt: the same as `Update`, without asking the context which way it runs.
    void Encrypt(ByteSpan input, std::span<uint8_t> output)
    {
        int count = 0;
        Require(input.empty() || EVP_EncryptUpdate(m_Context.get(), output.data(), &count, input.data(),
                                                   static_cast<int>(input.size())) == 1,
                "run a cipher");
    }

    // The last step can add bytes: CBC encryption of 20 bytes gives 16 from Update and 16 here. In
    // GCM decryption it adds none but checks the tag, and a mismatch throws before any plain text
    // is returned.
    Bytes Finish(ByteSpan input)
    {
        Bytes output = Update(input);
        const size_t size = output.size();
        output.resize(size + kAesBlockSize);
        int count = 0;
        Require(EVP_CipherFinal_ex(m_Context.get(), output.data() + size, &count) == 1,
                "decrypt the data with this key");
        output.resize(size + static_cast<size_t>(count));
        return output;
    }

    void ExchangeTag(int request, Bytes& tag)
    {
        Require(EVP_CIPHER_CTX_ctrl(m_Context.get(), request, static_cast<int>(tag.size()), tag.data()) == 1,
                "authenticate the data");
    }

private:
    detail::Owned<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free> m_Context{EVP_CIPHER_CTX_new()};
};

} // namespace

// Padding is added even to whole blocks, so 16 and 20 bytes both become 32.
Bytes AesCbcEncrypt(ByteSpan key, ByteSpan iv, ByteSpan plain)
{
    return Cipher("cbc", Direction::Encrypt, key, iv).Finish(plain);
}

Bytes AesCbcDecrypt(ByteSpan key, ByteSpan iv, ByteSpan cipher)
{
    return Cipher("cbc", Direction::Decrypt, key, iv).Finish(cipher);
}

Bytes AesSeal(ByteSpan key, ByteSpan plain)
{
    Bytes sealed = SecureRandomBytes(kNonceSize);
    // At this point the result holds just the nonce, which serves as the initial vector.
    Cipher cipher("gcm", Direction::Encrypt, key, sealed);
    const Bytes body = cipher.Finish(plain);
    Bytes tag(kTagSize);
    // The tag covers the whole message, so it can be read only after Finish. 100 bytes of plain
    // text come out as 12 + 100 + 16 = 128.
    cipher.ExchangeTag(EVP_CTRL_GCM_GET_TAG, tag);
    sealed.insert(sealed.end(), body.begin(), body.end());
    sealed.insert(sealed.end(), tag.begin(), tag.end());
    return sealed;
}

Bytes AesOpen(ByteSpan key, ByteSpan sealed)
{
    // An empty message seals to 28 bytes. With fewer, the size subtracted below would wrap round.
    Require(sealed.size() >= kNonceSize + kTagSize, "decrypt data that is cut short");
    Cipher cipher("gcm", Direction::Decrypt, key, sealed.first(kNonceSize));
    Bytes tag(sealed.end() - kTagSize, sealed.end());
    cipher.ExchangeTag(EVP_CTRL_GCM_SET_TAG, tag);
    return cipher.Finish(sealed.subspan(kNonceSize, sealed.size() - kNonceSize - kTagSize));
}

struct AesCtr::State
{
    // One of the two: the kernel of our own where the processor has its instructions, the library elsewhere.
    std::optional<detail::AesCtrKernel> Kernel;
    std::optional<Cipher> Library;
};

AesCtr::AesCtr(ByteSpan key, ByteSpan counter) : m_State(std::make_unique<State>())
{
    // Neither way of going on may start without this check: the kernel reads 16 bytes whatever the
    // size.
    if (counter.size() != kAesBlockSize) {
        throw CryptoError(Format("Counter size must be same as block size (actual: {0}, expected: {1})", counter.size(),
                                 kAesBlockSize));
    }
    if (detail::AesCtrKernelAllowed() && detail::AesCtrKernel::Supported()) {
        // The library's check of the key.
        Require(key.size() == 16 || key.size() == 24 || key.size() == 32, "use an AES key of this length");
        m_State->Kernel.emplace(key, counter);
    } else {
        // Counter mode decrypts by encrypting, so the stream is always made to encrypt.
        m_State->Library.emplace("ctr", Direction::Encrypt, key, counter);
    }
}

// Defaulted here because deleting the state needs its full type. A stream that was moved from has
// no state, and must be assigned a new one before use.
AesCtr::AesCtr(AesCtr&&) noexcept = default;
AesCtr& AesCtr::operator=(AesCtr&&) noexcept = default;
AesCtr::~AesCtr() = default;

Bytes AesCtr::Transform(ByteSpan data)
{
    if (m_State->Kernel) {
        Bytes output(data.size());
        m_State->Kernel->Transform(data, output.data());
        return output;
    }
    return m_State->Library->Update(data);
}

void AesCtr::Transform(ByteSpan data, std::span<uint8_t> output)
{
    // The kernel and the library get a bare output pointer, so this is where its length is
    // checked.
    Require(output.size() >= data.size(), "fit the result into the output");
    if (m_State->Kernel) {
        m_State->Kernel->Transform(data, output.data());
    } else {
        m_State->Library->Encrypt(data, output);
    }
}

} // namespace base
