#pragma once

#include "base/bytes/Bytes.h"
#include "net/Fwd.h"

#include <optional>
#include <string_view>

/// RSA with keys given as XML: an "RSAKeyValue" whose children hold big-endian numbers in base64.
namespace QEL::Rsa {

/// Whether the key has a modulus, an exponent and no private part. Both throw FormatError for malformed XML.
bool CheckIsPub(std::string_view xml);
bool HasPrivatePart(std::string_view xml);

/// With OAEP and SHA-1. Logs a failure and gives nothing.
std::optional<Bytes> Encrypt(std::string_view xmlPublicKey, ByteSpan data);

} // namespace QEL::Rsa
