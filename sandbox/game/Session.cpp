/*
 * Carries length-prefixed frames between a non-blocking socket and two buffers, and ciphers them
 * once keys are exchanged. `Read` fills the input, from which `NextPayload` cuts and decrypts
 * blocks; the sending methods only queue output, which `Write` puts on the socket. `Close` leads
 * from Open through Flushing and Draining to Ended, while `Reset` goes there directly.
 */
#include "sandbox/game/Session.h"

#include "base/bytes/ByteReader.h"
#include "base/bytes/ByteWriter.h"
#include "base/crypto/RsaKey.h"
#include "base/crypto/SecureRandom.h"
#include "protocol/IMessage.h"
#include "sandbox/game/GameFaults.h"

#include <sys/socket.h>

#include <cerrno>

namespace sandbox {
namespace {

constexpr size_t kLengthSize = 4;
// A block of exactly 67,108,868 bytes still passes; one more byte is refused.
constexpr size_t kLongestBlock = (size_t{64} << 20) + 4;
constexpr size_t kKeySize = 16;
constexpr size_t kReadSize = 64 << 10;

bool WouldBlock()
{
    return errno == EAGAIN || errno == EINTR;
}

} // namespace

Session::Session(Descriptor socket, int clientPort) : m_Socket(std::move(socket)), m_ClientPort(clientPort) {}

void Session::Send(const cspb::IMessage& message)
{
    ByteWriter payload;
    payload.WriteUInt32(message.Type().Id);
    payload.WriteBytes(message.ToBytes());
    SendPayload(payload.Data());
}

void Session::SendPayload(ByteSpan payload)
{
    // Before the key exchange, or once closing has begun, the payload is dropped without an error
    // and not counted.
    if (IsOpen() && m_Encryptor) {
        SendBlock(static_cast<uint32_t>(payload.size()), m_Encryptor->Transform(payload));
        ++m_FramesSent;
    }
}

void Session::SendRaw(ByteSpan bytes)
{
    if (IsOpen()) {
        m_Output.insert(m_Output.end(), bytes.begin(), bytes.end());
    }
}

void Session::Close()
{
    if (IsOpen()) {
        // `Write` does the rest. `HasOutput` stays true in this state even with nothing queued, so
        // that the write side still gets shut down.
        m_State = State::Flushing;
    }
}

void Session::Reset()
{
    // A linger time of zero makes the closing of the descriptor send a reset and discard unsent
    // data.
    const linger atOnce{.l_onoff = 1, .l_linger = 0};
    setsockopt(m_Socket.Get(), SOL_SOCKET, SO_LINGER, &atOnce, sizeof atOnce);
    m_State = State::Ended;
}

void Session::Read()
{
    // Used bytes are removed here, once per read, instead of after each frame.
    m_Input.erase(m_Input.begin(), m_Input.begin() + static_cast<ptrdiff_t>(std::exchange(m_Consumed, 0)));

    std::array<uint8_t, kReadSize> buffer; // NOLINT(cppcoreguidelines-pro-type-member-init)
    const ssize_t count = recv(m_Socket.Get(), buffer.data(), buffer.size(), 0);
    // Once the session is closing, incoming bytes are read and thrown away, so that the client's
    // end of stream can still be reached.
    if (count > 0 && IsOpen()) {
        m_Input.insert(m_Input.end(), buffer.begin(), buffer.begin() + count);
    } else if (count == 0 || (count < 0 && !WouldBlock())) {
        m_State = State::Ended;
    }
}

void Session::Write(size_t limit)
{
    while (m_Written < m_Output.size()) {
        const size_t left = m_Output.size() - m_Written;
        // The limit caps a single send, not the whole call: 10 bytes with a limit of 4 go out as
        // 4, 4 and 2.
        const size_t size = limit == 0 ? left : std::min(left, limit);
        const ssize_t count = send(m_Socket.Get(), &m_Output[m_Written], size, MSG_NOSIGNAL);
        if (count < 0 && WouldBlock()) {
            return;
        }
        // After a failure the session lives on until its input, which may hold the client's last words, has ended.
        m_Written += count < 0 ? left : static_cast<size_t>(count);
    }
    m_Output.clear();
    m_Written = 0;

    // Closing a socket that has unread input would reset the connection.
    if (m_State == State::Flushing) {
        shutdown(m_Socket.Get(), SHUT_WR);
        m_State = State::Draining;
    }
}

std::optional<Bytes> Session::NextPayload(const RsaKey& key, const GameFaults& faults)
{
    while (const std::optional<Bytes> block = NextBlock()) {
        if (m_Decryptor) {
            return m_Decryptor->Transform(*block);
        }
        // The loop goes on after the key, because the first ciphered frame may already be in the
        // input.
        AnswerKey(key.Decrypt(*block, RsaPadding::OaepSha1), faults.StatedKeyLength);
    }
    return std::nullopt;
}

std::optional<Bytes> Session::NextBlock()
{
    const ByteSpan unread = ByteSpan(m_Input).subspan(m_Consumed);
    if (!IsOpen() || unread.size() < kLengthSize) {
        return std::nullopt;
    }
    const size_t length = ByteReader(unread).ReadUInt32();
    // Checked before the block is complete, so an oversized length fails at once instead of being
    // buffered for.
    if (length > kLongestBlock) {
        throw std::runtime_error("a frame is too long");
    }
    if (unread.size() - kLengthSize < length) {
        return std::nullopt;
    }
    // With a stated length of 10, nothing is taken until 14 bytes are there; then all 14 count as
    // consumed.
    m_Consumed += kLengthSize + length;
    const ByteSpan block = unread.subspan(kLengthSize, length);
    return Bytes(block.begin(), block.end());
}

void Session::AnswerKey(ByteSpan clientKey, uint32_t statedLength)
{
    // The size comes first, since the maximum of an empty range is undefined.
    if (clientKey.size() != kKeySize || std::ranges::max(clientKey) > 9) {
        throw std::runtime_error("a client key must be 16 values from 0 to 9");
    }
    m_SessionKey = SecureRandomBytes(kKeySize);
    // Goes out under the client's key and past `SendPayload`, which would drop it while there is
    // no encryptor.
    SendBlock(statedLength, AesCtr(clientKey, clientKey).Transform(m_SessionKey));
    // From here on `NextPayload` treats blocks as payloads, no longer as a key.
    m_Decryptor.emplace(m_SessionKey, m_SessionKey);
    m_Encryptor.emplace(m_SessionKey, m_SessionKey);
}

void Session::SendBlock(uint32_t statedLength, ByteSpan block)
{
    ByteWriter length;
    length.WriteUInt32(statedLength);
    SendRaw(length.Data());
    SendRaw(block);
}

} // namespace sandbox
