#pragma once

#include "base/bytes/Bytes.h"
#include "base/crypto/Aes.h"
#include "base/files/Descriptor.h"
#include "sandbox/Fwd.h"

#include <cstdint>
#include <optional>

namespace base {
class RsaKey;
}

namespace sandbox {

struct GameFaults;

/// How far one connection has come, as the server sees it.
struct SessionTraffic
{
    bool IsOpen = false;
    uint64_t FramesHandled = 0;
    uint64_t FramesSent = 0;
};

/// The server's end of one client's connection. Use it only inside the host's handlers, ticks and `Run`, and do not
/// keep it: `GameHost::SendTo` finds a player's session again.
class Session
{
public:
    Session(Descriptor socket, int clientPort);

    /// The player who has logged in here; 0 until then.
    int64_t PlayerId = 0;

    void Send(const cspb::IMessage& message);
    /// A well-formed frame around any bytes.
    void SendPayload(ByteSpan payload);
    /// Bytes outside the framing and the cipher.
    void SendRaw(ByteSpan bytes);

    /// Ends the connection in good order, after what has been sent.
    void Close();
    /// Breaks the connection off; what has not gone out yet is lost.
    void Reset();

    bool IsOpen() const { return m_State == State::Open; }
    /// The key that the frames are ciphered with once the exchange is done; empty before.
    const Bytes& SessionKey() const { return m_SessionKey; }

private:
    friend class GameHost;

    enum class State
    {
        Open,
        Flushing, // closed by the server, with bytes left to write
        Draining, // waiting for the client to close too
        Ended,
    };

    bool HasOutput() const { return m_Written < m_Output.size() || m_State == State::Flushing; }
    void Read();
    void Write(size_t limit);
    /// The next whole, decrypted payload. The first block of a connection is the client's key, which is answered here.
    std::optional<Bytes> NextPayload(const RsaKey& key, const GameFaults& faults);
    std::optional<Bytes> NextBlock();
    void AnswerKey(ByteSpan clientKey, uint32_t statedLength);
    void SendBlock(uint32_t statedLength, ByteSpan block);

    Descriptor m_Socket;
    int m_ClientPort;
    State m_State = State::Open;
    Bytes m_Input;
    size_t m_Consumed = 0;
    Bytes m_Output;
    size_t m_Written = 0;
    Bytes m_SessionKey;
    std::optional<AesCtr> m_Decryptor;
    std::optional<AesCtr> m_Encryptor;
    uint64_t m_FramesHandled = 0;
    uint64_t m_FramesSent = 0;
};

} // namespace sandbox
