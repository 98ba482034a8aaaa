/*
 * Encrypts a secret through the key store before the preferences keep it; empty text bypasses the
 * key store both ways, so clearing a credential needs no key.
 */
#include "sdk/login/StoredCredential.h"

#include "engine/platform/KeyStore.h"
#include "engine/platform/Preferences.h"

namespace ZUB::StoredCredential {

void Save(std::string_view key, std::string_view secret)
{
    Preferences::SetString(key, secret.empty() ? "" : KeyStore::Protect(secret));
    Preferences::Save();
}

std::string Load(std::string_view key)
{
    const std::string stored = Preferences::GetString(key);
    return stored.empty() ? "" : KeyStore::Unprotect(stored).value_or("");
}

} // namespace ZUB::StoredCredential
