#pragma once

#include "base/bytes/Bytes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace base {

Bytes Md5(ByteSpan data);
Bytes Sha1(ByteSpan data);
Bytes Sha256(ByteSpan data);

/// Digests in lower-case hexadecimal digits.
std::string Md5Hex(ByteSpan data);
std::string Md5Hex(std::string_view text);
std::string Sha1Hex(std::string_view text);
std::string Sha256Hex(std::string_view text);
/// Reads the file piece by piece. Throws IoError.
std::string Md5HexOfFile(std::string_view path);

Bytes HmacSha256(ByteSpan key, ByteSpan data);
Bytes Pbkdf2Sha1(std::string_view password, ByteSpan salt, int iterations, size_t length);

/// Give the checksum of the data before as `previous` to continue it.
uint32_t Crc32(ByteSpan data, uint32_t previous = 0);

/// Compares in a time that does not tell where two secrets differ.
bool SecretsEqual(ByteSpan a, ByteSpan b);

} // namespace base
