/*
 * Converts bytes to and from hexadecimal, base64 and percent-escaped text. The base64url functions
 * only translate the alphabet and the padding around the plain base64 pair, and form decoding
 * likewise wraps the URL decoder. Malformed hexadecimal or base64 gives an empty optional, which
 * FromBase64() turns into an exception, whereas URL decoding copies what it cannot decode.
 */
#include "base/bytes/Encoding.h"

#include "base/text/FormatError.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"

#include <openssl/evp.h>

#include <algorithm>

namespace base {
namespace {

bool IsAlphanumericOr(char c, std::string_view others)
{
    return IsAsciiLetter(c) || IsAsciiDigit(c) || others.find(c) != others.npos;
}

std::optional<uint8_t> HexByteAt(std::string_view text, size_t position)
{
    // At the end of the text substr() gives fewer than two digits, which counts as no byte; a
    // position beyond the end would throw.
    const std::string_view digits = text.substr(position, 2);
    const std::optional<uint64_t> value = digits.size() == 2 ? TryParseHex(digits) : std::nullopt;
    return value ? std::optional(static_cast<uint8_t>(*value)) : std::nullopt;
}

} // namespace

std::string ToHex(ByteSpan bytes)
{
    constexpr std::string_view digits = "0123456789abcdef";
    std::string text;
    for (const uint8_t byte : bytes) {
        text += digits[byte / 16U];
        text += digits[byte % 16U];
    }
    return text;
}

std::optional<Bytes> TryFromHex(std::string_view text)
{
    Bytes bytes;
    for (size_t position = 0; position < text.size(); position += 2) {
        const std::optional<uint8_t> byte = HexByteAt(text, position);
        if (!byte) {
            return std::nullopt;
        }
        bytes.push_back(*byte);
    }
    return bytes;
}

std::string ToBase64(ByteSpan bytes)
{
    // The library ends the text with a zero, for which every string has room.
    std::string text((bytes.size() + 2) / 3 * 4, '\0');
    EVP_EncodeBlock(reinterpret_cast<uint8_t*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
    return text;
}

std::optional<Bytes> TryFromBase64(std::string_view text)
{
    const std::string packed = Join("", SplitAny(text, " \t\r\n"));
    const std::string digits = TrimEnd(packed, "=");
    const size_t padding = packed.size() - digits.size();
    // An "=" amid the digits fails the alphabet test, since only the trailing ones were trimmed.
    if (packed.size() % 4 != 0 || padding > 2 ||
        !std::ranges::all_of(digits, [](char c) { return IsAlphanumericOr(c, "+/"); })) {
        return std::nullopt;
    }
    Bytes bytes(packed.size() / 4 * 3);
    EVP_DecodeBlock(bytes.data(), AsBytes(packed).data(), static_cast<int>(packed.size()));
    // EVP_DecodeBlock() turns padding into zero bytes: "TQ==" decodes to three bytes, of which the
    // two for the padding are dropped.
    bytes.resize(bytes.size() - padding);
    return bytes;
}

Bytes FromBase64(std::string_view text)
{
    if (std::optional<Bytes> bytes = TryFromBase64(text)) {
        return std::move(*bytes);
    }
    throw FormatError("The text is not valid base64.");
}

std::string ToBase64Url(ByteSpan bytes)
{
    return Replace(Replace(TrimEnd(ToBase64(bytes), "="), "+", "-"), "/", "_");
}

std::optional<Bytes> TryFromBase64Url(std::string_view text)
{
    // Two characters are padded to (2 + 3) / 4 * 4 = 4. Five would need three "=", which
    // TryFromBase64() refuses.
    return TryFromBase64(PadRight(Replace(Replace(text, "-", "+"), "_", "/"), (text.size() + 3) / 4 * 4, '='));
}

std::string UrlEncode(std::string_view text)
{
    std::string encoded;
    for (const char c : text) {
        if (IsAlphanumericOr(c, "-._~")) {
            encoded += c;
        } else {
            encoded += '%' + ToString(static_cast<uint8_t>(c), "X2");
        }
    }
    return encoded;
}

std::string UrlDecode(std::string_view text)
{
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        if (const std::optional<uint8_t> byte = text[i] == '%' ? HexByteAt(text, i + 1) : std::nullopt) {
            decoded += static_cast<char>(*byte);
            // With the loop's own step this passes all three characters, so decoded text is not
            // decoded again: "%2541" gives "%41".
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

std::string FormDecode(std::string_view text)
{
    // Replacing first keeps an escaped plus: "%2B" becomes "+" only afterwards.
    return UrlDecode(Replace(text, "+", " "));
}

} // namespace base
