/*
 * Decides by a member's name whether its value is secret, and replaces such values in JSON trees,
 * JSON texts and free text. Mask does the work for both text functions, which differ in how they
 * treat a text that is no JSON object or array.
 */
#include "sdk/util/Secrets.h"

#include "base/text/Regex.h"
#include "base/text/Strings.h"

#include <array>

namespace ZUB::Secrets {
namespace {

// Matched anywhere in a simplified name, so entries must be lower case without "_" or "-".
// "access_token" becomes "accesstoken", which contains "token".
constexpr std::array kSecretParts{"password", "passwd",           "token",     "jwt",   "secret",
                                  "authcode", "verificationcode", "clientkey", "appkey"};
// Matched only as the whole name, because they are too short to search for: "error_code" becomes
// "errorcode" and stays readable.
constexpr std::array kSecretNames{"code", "pwd", "sk", "s3sk", "s3ak"};

std::string Simplified(std::string_view key)
{
    return Replace(Replace(ToLower(key), "_", ""), "-", "");
}

} // namespace

bool IsSecretKey(std::string_view key)
{
    const std::string name = Simplified(key);
    for (const char* part : kSecretParts) {
        if (Contains(name, part)) {
            return true;
        }
    }
    for (const char* whole : kSecretNames) {
        if (name == whole) {
            return true;
        }
    }
    return false;
}

Json Mask(Json value)
{
    if (value.IsObject()) {
        for (auto& [key, member] : value.AsObject()) {
            // A secret name hides its whole value, even an object or array, while a null stays
            // null and so still shows that nothing was set.
            member = IsSecretKey(key) && !member.IsNull() ? Json(kMask) : Mask(std::move(member));
        }
    } else if (value.IsArray()) {
        for (Json& item : value.AsArray()) {
            item = Mask(std::move(item));
        }
    } else if (value.IsString()) {
        // A member may hold JSON as text, as the channels' profiles do.
        if (const std::optional<Json> inner = Json::TryParse(value.AsString());
            inner && (inner->IsObject() || inner->IsArray())) {
            // The text is written anew from the parsed value, so its spacing may differ even where
            // nothing was masked.
            return Mask(*inner).Dump();
        }
    }
    return value;
}

std::string MaskText(std::string_view text)
{
    if (const std::optional<Json> json = Json::TryParse(text); json && (json->IsObject() || json->IsArray())) {
        return Mask(*json).Dump();
    }
    // "name=value", "name: value" and "\"name\":\"value\"" in free text, up to the next separator.
    static const Regex pairs(R"re(("?)([A-Za-z_][A-Za-z0-9_\-]*)("?\s*[=:]\s*"?)([^\s",&;}\]]+))re");
    // Only the fourth group, the value, is replaced: "token=abc&x=1" becomes "token=***&x=1",
    // since the value ends at "&" and "x" is no secret name.
    return pairs.Replace(text, [](const RegexMatch& match) {
        return IsSecretKey(match[2]) ? match[1] + match[2] + match[3] + std::string(kMask) : match.Value();
    });
}

std::string MaskData(std::string_view text)
{
    if (IsBlank(text)) {
        return std::string(text);
    }
    // A bare number or quoted string is valid JSON too, but has no member names to judge by, so it
    // falls through and is masked whole.
    if (const std::optional<Json> json = Json::TryParse(text); json && (json->IsObject() || json->IsArray())) {
        return Mask(*json).Dump();
    }
    return std::string(kMask);
}

} // namespace ZUB::Secrets
