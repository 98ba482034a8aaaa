/*
 * Draws bytes from OpenSSL's random generator and shapes 16 of them into GUID text, the hyphenated
 * form being built from the plain digits.
 */
#include "base/crypto/SecureRandom.h"

#include "base/bytes/Encoding.h"
#include "base/crypto/OpenSsl.h"

#include <openssl/rand.h>

#include <algorithm>

namespace base {

Bytes SecureRandomBytes(size_t count)
{
    Bytes bytes(count);
    detail::Require(RAND_bytes_ex(nullptr, bytes.data(), count, 0) == 1, "get random bytes");
    return bytes;
}

std::string NewGuid()
{
    std::string text = NewGuidDigits();
    // Goes from back to front, so that no insertion shifts a position still to come.
    for (const size_t position : {20U, 16U, 12U, 8U}) {
        text.insert(position, 1, '-');
    }
    return text;
}

std::string NewGuidDigits()
{
    Bytes bytes = SecureRandomBytes(16);
    // Version 4 and the standard variant.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
    // 0xFF becomes 0xBF: the 17th digit is 8, 9, a or b.
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
    return ToHex(bytes);
}

bool IsGuidDigits(std::string_view text)
{
    return text.size() == 32 &&
           std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

} // namespace base
