#pragma once

#include "base/json/Json.h"
#include "sdk/Fwd.h"

#include <string>
#include <string_view>

/// Hides passwords, tokens, keys and verification codes before a text reaches a log line or a record for the log
/// collector. For any thread.
namespace ZUB::Secrets {

/// What stands in place of a secret.
constexpr std::string_view kMask = "***";

/// Whether a member or field of that name holds a secret, as "password", "jwt", "access_token" or "code" do.
bool IsSecretKey(std::string_view key);
/// The value with the members of secret names masked, however deep they lie.
Json Mask(Json value);
/// A JSON text with its secrets masked; in any other text the values after "name=" or "name:" of secret names.
std::string MaskText(std::string_view text);
/// For what a channel or a service hands over: a JSON text as `MaskText` does it, and any other non-empty text whole,
/// because a channel may answer with a bare token.
std::string MaskData(std::string_view text);

} // namespace ZUB::Secrets
