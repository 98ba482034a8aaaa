// The key exchange that opens the game connection reads two things from outside: the server's key, as XML from the
// settings, and the block in which the server answers with the session key. Whatever the key's text, it is judged or
// refused with a `FormatError`, and encrypting with it gives a block or nothing. Whatever the server sends, the
// session key is read from exactly the first block of 16 bytes, and not a byte more is taken from the stream.
//
// The first byte picks which of the two the rest of the input is.

#include "FuzzChecks.h"
#include "base/object/Object.h"
#include "base/text/FormatError.h"
#include "net/crypto/AesKeyIV.h"
#include "net/crypto/Rsa.h"
#include "net/socket/NetHelper.h"
#include "net/socket/Socket.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

namespace {

using fuzz::Require;
using QEL::AesKeyIV::kKeySize;

void ReadServerKey(std::string_view xml)
{
    try {
        QEL::Rsa::CheckIsPub(xml);
        QEL::Rsa::HasPrivatePart(xml);
    } catch (const base::FormatError&) {
        // The one way in which judging a key may fail.
    }
    const base::Bytes clientKey(kKeySize, 7);
    QEL::Rsa::Encrypt(xml, clientKey);
}

/// A server on loopback for the life of the process, which takes one connection at a time.
class Server
{
public:
    Server() : m_Socket(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof address;
        Require(bind(m_Socket.Get(), reinterpret_cast<const sockaddr*>(&address), size) == 0);
        Require(listen(m_Socket.Get(), 4) == 0);
        Require(getsockname(m_Socket.Get(), reinterpret_cast<sockaddr*>(&address), &size) == 0);
        m_Port = ntohs(address.sin_port);
    }

    int Port() const { return m_Port; }
    base::Descriptor Accept() const
    {
        return base::Descriptor(accept4(m_Socket.Get(), nullptr, nullptr, SOCK_CLOEXEC));
    }

private:
    base::Descriptor m_Socket;
    int m_Port = 0;
};

void ReadSessionKey(base::ByteSpan answer)
{
    static const Server kServer;
    QEL::Socket client({*QEL::IpAddress::TryParse("127.0.0.1"), kServer.Port()});
    Require(client.Connect(std::chrono::seconds(10)) == QEL::Socket::Outcome::Connected);
    {
        const base::Descriptor peer = kServer.Accept();
        Require(send(peer.Get(), answer.data(), answer.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(answer.size()));
    }

    const base::Bytes clientKey(kKeySize, 3);
    const std::optional<base::Bytes> sessionKey = QEL::AesKeyIV::ReceiveSessionKey(client, clientKey);
    constexpr size_t kBlock = QEL::NetHelper::kLengthSize + kKeySize;
    const bool isWhole =
        answer.size() >= kBlock && QEL::NetHelper::ToUInt32(answer.first<QEL::NetHelper::kLengthSize>()) == kKeySize;
    Require(sessionKey.has_value() == isWhole);
    if (!isWhole) {
        return;
    }
    Require(sessionKey->size() == kKeySize);
    base::Bytes rest(answer.size() - kBlock);
    Require(client.ReceiveAll(rest));
    Require(std::equal(rest.begin(), rest.end(), answer.begin() + kBlock));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    if (data[0] % 2 == 0) {
        ReadServerKey({reinterpret_cast<const char*>(data) + 1, size - 1});
    } else {
        ReadSessionKey({data + 1, size - 1});
    }
    base::FreeReleasedObjects();
    return 0;
}
