#pragma once

#include "base/bytes/Bytes.h"
#include "net/Fwd.h"

#include <optional>
#include <string_view>

namespace QEL {
class Socket;
}

/// The exchange that opens every connection: the client sends a key of its own under the server's public key, and the
/// server answers with the session key under the client's. The calls block the socket's thread.
namespace QEL::AesKeyIV {

constexpr size_t kKeySize = 16;

/// Each byte is a value from 0 to 9, which is what the server expects.
Bytes GenKeyIV();

/// Throws if the key cannot be encrypted or sent.
void SendAesKeyIVRsa(Socket& socket, std::string_view rsaPub, ByteSpan clientKey);

/// Reads the answer and not a byte more. Nothing if it is malformed or the connection ends first.
std::optional<Bytes> ReceiveSessionKey(Socket& socket, ByteSpan clientKey);

} // namespace QEL::AesKeyIV
