#pragma once

#include "sdk/Fwd.h"

#include <string>
#include <string_view>

/// A password or token that a proxy keeps in the preferences between runs: encrypted under the device's key, and
/// read back as it was written. Main thread.
namespace ZUB::StoredCredential {

/// Saves the preferences at once. Empty text is stored as it is.
void Save(std::string_view key, std::string_view secret);
/// Empty text when the key is absent, or its value cannot be decrypted.
std::string Load(std::string_view key);

} // namespace ZUB::StoredCredential
