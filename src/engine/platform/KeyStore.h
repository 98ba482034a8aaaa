#pragma once

#include "engine/Fwd.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Encrypts credentials before they are stored. For any thread.
///
/// The key is made at first use and kept in a file of the persistent folder that only the user can read. That
/// protects a single file that is copied or sent with a report; it is no defence against the user's own programs. A
/// copy of the key lies beside it, from which a missing or damaged key file is written again.
class KeyStore
{
public:
    /// Base64 text, different at each call.
    static std::string Protect(std::string_view secret);
    /// None for a text that was changed, or that another key protected.
    static std::optional<std::string> Unprotect(std::string_view text);
    /// Whether a text has the form that Protect() gives, under whatever key.
    static bool IsProtected(std::string_view text);
};

} // namespace engine
