#include "engine/platform/KeyStore.h"

#include "base/bytes/Encoding.h"
#include "base/crypto/Aes.h"
#include "base/crypto/SecureRandom.h"
#include "base/files/File.h"
#include "base/files/KeptFile.h"
#include "base/files/Path.h"
#include "base/text/Format.h"
#include "engine/platform/Folders.h"

#include <mutex>

namespace engine {
namespace {

constexpr size_t kKeySize = 32;

/// Starts every protected text. It is base64 of six bytes with which no UTF-8 text begins.
constexpr std::string_view kMark = "/1E3S1Mx";

Bytes Key()
{
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    // Every sealed value of the profile depends on the key: a copy beside it outlives a damage of the file.
    const KeptFile file(Path::Combine(Folders::Persistent(), "keystore.key"), "The key store");
    const std::optional<std::string> kept = file.Read(
        KeptFile::ReadsWhen([](std::string_view text) { return text.size() == kKeySize; }), File::Access::OwnerOnly);
    if (kept) {
        return ToBytes(*kept);
    }
    Bytes key = SecureRandomBytes(kKeySize);
    file.Write(AsText(key), File::Access::OwnerOnly);
    return key;
}

} // namespace

std::string KeyStore::Protect(std::string_view secret)
{
    return Concat(kMark, ToBase64(AesSeal(Key(), AsBytes(secret))));
}

std::optional<std::string> KeyStore::Unprotect(std::string_view text)
{
    const std::optional<Bytes> sealed = IsProtected(text) ? TryFromBase64(text.substr(kMark.size())) : std::nullopt;
    try {
        return sealed ? std::optional(ToText(AesOpen(Key(), *sealed))) : std::nullopt;
    } catch (const CryptoError&) {
        return std::nullopt;
    }
}

bool KeyStore::IsProtected(std::string_view text)
{
    return text.starts_with(kMark);
}

} // namespace engine
