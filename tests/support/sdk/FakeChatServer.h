#pragma once

#include "sandbox/chat/ChatAuthority.h"
#include "sdk/chat/xmpp/XmlElement.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace test {

/// A socket that listens on a port of the loopback address that the system chose, and that port.
struct LoopbackListener
{
    int Socket = -1;
    int Port = 0;
};
LoopbackListener ListenOnLoopback();

/// Where a server that ends each session ends it: as the client connects, in the TLS handshake, at the log-in (which it
/// refuses), at the client's first request once bound (without an answer), right after it answered that first request
/// (the roster, with which the client's session comes up), or there with a stream error.
enum class SessionEnd
{
    Never,
    AtConnect,
    InTls,
    AtLogIn,
    AtFirstRequest,
    AfterFirstAnswer,
    WithStreamError,
};

/// What a server that manages the stream answers to a client's resume.
enum class ResumeAnswer
{
    Resumes,             ///< Resumed, with its count of the client's stanzas.
    RefusesWithCount,    ///< Failed, with its count of the client's stanzas, as a session that expired.
    RefusesWithoutCount, ///< Failed without a count, as a session that it never knew.
    Breaks,              ///< Ends the connection without a word.
    IsSilent,            ///< Answers nothing, until the client goes away.
};

/// A chat server of a few lines on a loopback port, for what a real one would not do: it takes one client through
/// TLS, the log-in and the binding as a real one does, answers each of its requests with an empty result, keeps the
/// stanzas that it sends, and writes whatever the test gives it.
class FakeChatServer
{
public:
    /// `maxTlsVersion`, the highest version of TLS that it speaks as OpenSSL numbers them, is 0 for the highest of all.
    explicit FakeChatServer(const sandbox::ChatCertificates& certificates, int maxTlsVersion = 0);
    FakeChatServer(const FakeChatServer&) = delete;
    FakeChatServer& operator=(const FakeChatServer&) = delete;
    ~FakeChatServer();

    int Port() const { return m_Port; }
    /// Written in one piece, once the client is bound.
    void Write(std::string text);
    /// Written as TLS records of which only the first `bytes` go on the wire, and the rest just before what is
    /// written next: a server that stalls in the middle of a record.
    void WriteTorn(std::string text, size_t bytes);
    /// Written as TLS records of at most `recordBytes` of the text each, which go on the wire `piece` bytes at a
    /// time, each piece sent on its own a moment after the one before: a slow or unlucky line, which cuts stanzas
    /// and records anywhere.
    void WriteTrickled(std::string text, size_t recordBytes, size_t piece);
    /// Written behind a request to negotiate TLS anew, in one piece with it: the client's TLS answers the request
    /// with a handshake of its own before it reads on. Only TLS 1.2 has it.
    void WriteAfterRenegotiation(std::string text);
    /// What the client sent once bound, in order.
    std::vector<ZUB::Xmpp::Element> Received() const;
    /// From now on, reads no more than that many bytes in all of what the client sends once bound, and neither
    /// answers nor keeps it: a server that stops reading.
    void ReadOnly(size_t bytes);
    /// How many bytes it read once the client was bound.
    size_t ReadCount() const;
    /// How many bytes of what the test gave it went on the wire, records and all, once the client was bound.
    size_t WrittenCount() const;
    /// Reads nothing more, as `ReadOnly` with what it read so far, and returns once the server stands still.
    void StopReading();
    /// Reads again, as before it stopped: first `bytes` that are no TLS, which the test put into the client's socket
    /// behind what the client wrote, and then the client's records.
    void ReadAgainAfter(size_t bytes);
    /// Ends the connection with a reset when the server goes away, rather than with a close.
    void ResetOnEnd();
    /// From now on keeps the IQs that the client sends without answering them, or answers them again.
    void AnswerNoIqs(bool answersNone = true);
    /// From now on the server takes one client after another, where it otherwise takes only the first, and ends each
    /// session that begins from now on where `end` says.
    void EndEachSessionAt(SessionEnd end);
    /// How many connections it took.
    int Connections() const;
    /// From now on offers stream management to the sessions that begin, with a resume. `beforeEnabled` goes before
    /// its answer to the client's request, and each resume is answered as the next of `resumes` says, or resumed
    /// once they are used up.
    void ManageStreams(std::string beforeEnabled = {}, std::deque<ResumeAnswer> resumes = {});
    /// Whether it answers the client's requests for its count; the count that it answers with, and gives when it
    /// refuses or resumes, or its own when none.
    void AnswerCountRequests(bool answers, std::optional<uint32_t> count = std::nullopt);
    /// How many of the client's stanzas it counted since the client managed the stream, across resumes.
    uint32_t ClientStanzas() const;
    /// How many of its own requests for the client's count the client answered.
    uint32_t ClientAnswers() const;
    /// Writes its count of the client's stanzas, as an answer that no request asked for.
    void WriteCount(uint32_t count);
    /// The client's own end of the connection, for a client in this process; -1 when none is connected.
    int ClientEnd() const;

private:
    struct Tls;
    void Serve();
    void ServeOne(Tls& tls, SessionEnd end);
    void Talk(Tls& tls, std::string& input, SessionEnd end);

    Tls* m_Tls = nullptr;
    int m_Socket = -1;
    int m_Port = 0;
    std::thread m_Thread;
    mutable std::mutex m_Mutex;
    std::condition_variable m_Changed;
    struct Outgoing
    {
        std::string Text;
        /// How much of the records goes on the wire at once, when not all.
        std::optional<size_t> Cut;
        /// How much of the text each record holds, and how many of the records' bytes go out at a time, when
        /// trickled.
        size_t RecordBytes = 0;
        size_t Piece = 0;
        /// Whether a request to negotiate TLS anew goes before it.
        bool Renegotiate = false;
    };
    std::deque<Outgoing> m_Outgoing;
    std::vector<ZUB::Xmpp::Element> m_Received;
    std::optional<size_t> m_Budget;
    size_t m_ReadCount = 0;
    size_t m_WrittenCount = 0;
    /// Whether the server stands still, having read all that it may.
    bool m_IsStill = false;
    /// Bytes on the wire that are no TLS, to be read past before the next record.
    size_t m_Skip = 0;
    /// The port of the client's end, once it connected.
    int m_ClientPort = 0;
    bool m_IsDone = false;
    bool m_IsResetOnEnd = false;
    bool m_AnswersIqs = true;
    bool m_TakesMore = false;
    SessionEnd m_End = SessionEnd::Never;
    int m_Connections = 0;
    bool m_Manages = false;
    std::string m_BeforeEnabled;
    std::deque<ResumeAnswer> m_Resumes;
    bool m_AnswersCounts = true;
    std::optional<uint32_t> m_CountAnswer;
    uint32_t m_ClientStanzas = 0;
    uint32_t m_ClientAnswers = 0;
};

} // namespace test
