// What reaches the sandbox from outside: HTTP requests and game frames from any client on loopback, and the saved
// cities and accounts of its data folder. Whatever the bytes, the servers answer or drop the connection and go on
// serving; a saved city is read or set aside, and one that is read is written back the same; saved accounts are read
// or set aside, and the sandbox starts on them.
//
// The first byte picks which of the four the rest of the input is. Game frames follow the key exchange, which the
// fuzzer could not pass by itself: the input is cut into payloads, each after a length of two bytes, which are sent
// encrypted as the client sends them.

#include "FuzzChecks.h"
#include "base/bytes/ByteReader.h"
#include "base/bytes/ByteWriter.h"
#include "base/crypto/Aes.h"
#include "base/crypto/RsaKey.h"
#include "base/files/Descriptor.h"
#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/files/TemporaryFolder.h"
#include "base/object/Object.h"
#include "sandbox/Sandbox.h"
#include "sandbox/city/CityFile.h"
#include "sandbox/files/IdCounter.h"
#include "sandbox/game/GameHost.h"
#include "sandbox/http/HttpHost.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <stdexcept>
#include <string_view>

namespace {

using base::Bytes;
using base::ByteSpan;
using base::Descriptor;
using fuzz::Require;

const base::TemporaryFolder& Home()
{
    static const base::TemporaryFolder kHome;
    return kHome;
}

/// The servers that the connections reach, for the life of the process.
sandbox::Sandbox& Servers()
{
    static sandbox::Sandbox kServers({.DataFolder = Home() / "servers"});
    return kServers;
}

Descriptor Connect(int port)
{
    Descriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const sockaddr_in address{
        .sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port)), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    Require(connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
    return socket;
}

void SendAll(const Descriptor& socket, ByteSpan bytes)
{
    while (!bytes.empty()) {
        const ssize_t sent = send(socket.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return; // the server has dropped the connection
        }
        bytes = bytes.subspan(static_cast<size_t>(sent));
    }
}

/// Reads what the server sends until it ends the connection, which it must.
Bytes ReceiveToEnd(const Descriptor& socket, size_t limit = SIZE_MAX)
{
    Bytes received;
    std::array<uint8_t, 4096> buffer{};
    while (received.size() < limit) {
        const ssize_t count = recv(socket.Get(), buffer.data(), std::min(buffer.size(), limit - received.size()), 0);
        if (count <= 0) {
            break;
        }
        received.insert(received.end(), buffer.begin(), buffer.begin() + count);
    }
    return received;
}

void SendHttp(ByteSpan request)
{
    const Descriptor socket = Connect(Servers().Http().Port());
    SendAll(socket, request);
    shutdown(socket.Get(), SHUT_WR);
    ReceiveToEnd(socket);
}

void SendBlock(const Descriptor& socket, ByteSpan block)
{
    base::ByteWriter framed;
    framed.WriteUInt32(static_cast<uint32_t>(block.size()));
    framed.WriteBytes(block);
    SendAll(socket, framed.Data());
}

void SendFrames(ByteSpan input)
{
    const Descriptor socket = Connect(Servers().Game().Port());
    const Bytes clientKey(16, 5);
    SendBlock(socket, Servers().Game().Key().Encrypt(clientKey, base::RsaPadding::OaepSha1));
    const Bytes answer = ReceiveToEnd(socket, 4 + clientKey.size());
    Require(answer.size() == 4 + clientKey.size());
    const Bytes sessionKey = base::AesCtr(clientKey, clientKey).Transform(ByteSpan(answer).subspan(4));
    base::AesCtr encryptor(sessionKey, sessionKey);

    while (input.size() >= 2) {
        const size_t length = std::min<size_t>(input.size() - 2, size_t{input[0]} << 8 | input[1]);
        SendBlock(socket, encryptor.Transform(input.subspan(2, length)));
        input = input.subspan(2 + length);
    }
    SendAll(socket, input);
    shutdown(socket.Get(), SHUT_WR);
    ReceiveToEnd(socket);
}

void ReadCity(std::string_view text)
{
    const std::string path = Home() / "city-1.json";
    // A damaged city is set aside beside the ones before it; each input starts without them.
    for (const std::string& aside : base::Directory::GetFiles(Home().Root(), "city-1.json.broken*")) {
        base::File::Delete(aside);
    }
    base::File::WriteText(path, text);
    const std::optional<sandbox::CityState> city = sandbox::LoadCity(path);
    if (!city) {
        return;
    }
    const std::string written = sandbox::CityText(*city);
    base::File::WriteText(path, written);
    const std::optional<sandbox::CityState> again = sandbox::LoadCity(path);
    Require(again && sandbox::SameCity(*again, *city) && sandbox::CityText(*again) == written);
}

/// In a folder of its own, which keeps the key of its first start.
void ReadAccounts(std::string_view text)
{
    const std::string folder = Home() / "accounts";
    const std::string file = base::Path::Combine(folder, "accounts.json");
    base::File::WriteText(file, text);
    // A damaged file, or an id in it that is none of its kind, stops the start with that one error; anything else
    // that it throws is a finding.
    try {
        const sandbox::Sandbox servers({.DataFolder = folder});
    } catch (const sandbox::BadIdError& error) {
        Require(std::string_view(error.what()).starts_with(file + " holds "));
    } catch (const std::runtime_error& error) {
        Require(std::string_view(error.what()).starts_with("The accounts in ") &&
                std::string_view(error.what()).find("are damaged") != std::string_view::npos);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    const ByteSpan rest(data + 1, size - 1);
    const std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());
    switch (data[0] % 4) {
    case 0:
        SendHttp(rest);
        break;
    case 1:
        SendFrames(rest);
        break;
    case 2:
        ReadCity(text);
        break;
    default:
        ReadAccounts(text);
    }
    Servers().Game().Tick();
    base::FreeReleasedObjects();
    return 0;
}
