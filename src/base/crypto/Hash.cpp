/*
 * Computes digests, HMACs, derived keys and checksums with OpenSSL and zlib. The digest functions
 * share a local class that takes data in pieces, which lets a file be hashed without loading it
 * whole. The hexadecimal forms encode the raw digests.
 */
#include "base/crypto/Hash.h"

#include "base/bytes/Encoding.h"
#include "base/crypto/OpenSsl.h"
#include "base/files/FileStream.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <zlib.h>

namespace base {
namespace {

using detail::Require;

// Takes pieces through Add, in order, and ends with a single Finish. The split does not matter:
// "ab" then "c" gives the digest of "abc".
class Digest
{
public:
    explicit Digest(const EVP_MD* algorithm)
    {
        Require(m_Context && EVP_DigestInit_ex(m_Context.get(), algorithm, nullptr) == 1, "start a digest");
    }

    Digest& Add(ByteSpan data)
    {
        Require(EVP_DigestUpdate(m_Context.get(), data.data(), data.size()) == 1, "compute a digest");
        return *this;
    }

    Bytes Finish()
    {
        // The algorithm sets the size: 16 bytes for MD5, 20 for SHA-1, 32 for SHA-256.
        Bytes digest(static_cast<size_t>(EVP_MD_CTX_get_size(m_Context.get())));
        Require(EVP_DigestFinal_ex(m_Context.get(), digest.data(), nullptr) == 1, "finish a digest");
        return digest;
    }

private:
    detail::Owned<EVP_MD_CTX, EVP_MD_CTX_free> m_Context{EVP_MD_CTX_new()};
};

Bytes Hmac(const EVP_MD* algorithm, ByteSpan key, ByteSpan data)
{
    // To the library a null key means "the last one", not an empty one.
    const void* keyData = key.empty() ? "" : static_cast<const void*>(key.data());
    Bytes code(static_cast<size_t>(EVP_MD_get_size(algorithm)));
    // The library returns a pointer to the code, or null on failure, which becomes the bool
    // checked here.
    Require(HMAC(algorithm, keyData, static_cast<int>(key.size()), data.data(), data.size(), code.data(), nullptr),
            "compute an HMAC");
    return code;
}

} // namespace

Bytes Md5(ByteSpan data)
{
    return Digest(EVP_md5()).Add(data).Finish();
}

Bytes Sha1(ByteSpan data)
{
    return Digest(EVP_sha1()).Add(data).Finish();
}

Bytes Sha256(ByteSpan data)
{
    return Digest(EVP_sha256()).Add(data).Finish();
}

std::string Md5Hex(ByteSpan data)
{
    return ToHex(Md5(data));
}

std::string Md5Hex(std::string_view text)
{
    return Md5Hex(AsBytes(text));
}

std::string Sha1Hex(std::string_view text)
{
    return ToHex(Sha1(AsBytes(text)));
}

std::string Sha256Hex(std::string_view text)
{
    return ToHex(Sha256(AsBytes(text)));
}

std::string Md5HexOfFile(std::string_view path)
{
    FileStream file(path, FileStream::Mode::Read);
    Digest digest(EVP_md5());
    Bytes buffer(size_t{64} << 10);
    // A count of 0 ends the loop. Only the bytes just read are added, since after a short read the
    // rest of the buffer is left over from the piece before.
    while (const size_t count = file.Read(buffer)) {
        digest.Add(ByteSpan(buffer).first(count));
    }
    return ToHex(digest.Finish());
}

Bytes HmacSha256(ByteSpan key, ByteSpan data)
{
    return Hmac(EVP_sha256(), key, data);
}

// The work grows with the length too: each 20 bytes of key, or part of them, cost the full number
// of iterations, so 32 bytes cost twice as much as 20.
Bytes Pbkdf2Sha1(std::string_view password, ByteSpan salt, int iterations, size_t length)
{
    Bytes key(length);
    Require(PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), salt.data(),
                                   static_cast<int>(salt.size()), iterations, static_cast<int>(length),
                                   key.data()) == 1,
            "derive a key");
    return key;
}

uint32_t Crc32(ByteSpan data, uint32_t previous)
{
    // An empty span may hold a null pointer, for which zlib returns its initial value and would
    // lose the checksum so far.
    return data.empty() ? previous : static_cast<uint32_t>(crc32_z(previous, data.data(), data.size()));
}

bool SecretsEqual(ByteSpan a, ByteSpan b)
{
    // Lengths are not hidden: a difference there returns at once.
    return a.size() == b.size() && (a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0);
}

} // namespace base
