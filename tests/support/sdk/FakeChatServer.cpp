/*
 * Runs a scripted XMPP server on its own thread and lets a test steer it from another. Serve
 * accepts clients one at a time, ServeOne walks each through the plain stream, TLS, log-in and
 * binding or resuming, and Talk then alternates between writing what the test queued and reading
 * what the client sent. The public methods mostly just change fields under m_Mutex, which Talk
 * looks at anew in each round, so a call takes effect a moment later rather than at once. The
 * connection itself, Tls, is used by the server thread alone while that thread runs. The
 * destructor raises m_IsDone and joins the thread before it frees anything.
 */
#include "support/sdk/FakeChatServer.h"

#include "sdk/chat/xmpp/StanzaParser.h"

#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string_view>
#include <thread>

namespace test {
namespace {

// Opens a stream and leaves it open. ServeOne sends it three times, because XMPP starts the stream
// over after TLS and again after the log-in.
constexpr const char* kHeader = "<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
                                "xmlns:stream='http://etherx.jabber.org/streams' id='s' version='1.0' "
                                "from='chat.q7.test'>";

} // namespace

// The connection being served, plain at first and encrypted once Ssl is set. Records and the
// methods built on it need Ssl, so they belong after the handshake, where Talk runs.
struct FakeChatServer::Tls
{
    // Made once and shared by all sessions, where Ssl and Client are replaced for each.
    SSL_CTX* Context = nullptr;
    // Null while the connection is still plain text; Send and Read choose their way by it.
    SSL* Ssl = nullptr;
    int Client = -1;
    /// The bytes put on the wire by the writes below.
    mutable size_t Sent = 0;

    /// Under TLS the records go out as plain bytes, so that a client that went away is an error of the write, never
    /// a SIGPIPE that ends the whole test.
    void Send(const std::string& text) const
    {
        const std::string bytes = Ssl ? Records(text) : text;
        Sent += bytes.size();
        ::send(Client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    /// The TLS records of the text, not yet on the wire.
    std::string Records(const std::string& text, bool renegotiate = false) const
    {
        // SSL_set0_wbio drops the reference that Ssl holds to its old BIO, so the extra one taken
        // here keeps the socket's BIO alive through the swap. The second swap hands that reference
        // back and frees the memory BIO.
        BIO* const wire = SSL_get_wbio(Ssl);
        BIO_up_ref(wire);
        BIO* const records = BIO_new(BIO_s_mem());
        SSL_set0_wbio(Ssl, records);
        // The request goes out at once; the client's answer comes through the socket, read as the rest.
        if (renegotiate) {
            // SSL_renegotiate only marks the request as due; SSL_do_handshake writes it, here into
            // the memory BIO, so that it lands ahead of the records of the text.
            SSL_renegotiate(Ssl);
            SSL_do_handshake(Ssl);
        }
        SSL_write(Ssl, text.data(), static_cast<int>(text.size()));
        char* bytes = nullptr;
        const long size = BIO_get_mem_data(records, &bytes);
        // Copied before the swap back, since the bytes belong to the memory BIO that the swap
        // frees.
        std::string all(bytes, static_cast<size_t>(size));
        SSL_set0_wbio(Ssl, wire);
        return all;
    }
    void SendAfterRenegotiation(const std::string& text) const
    {
        const std::string bytes = Records(text, true);
        Sent += bytes.size();
        ::send(Client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    /// Puts the records of the text on the wire up to `cut` bytes, and returns those that are left.
    std::string SendCut(const std::string& text, size_t cut) const
    {
        const std::string all = Records(text);
        // The cut counts bytes of the records, not of the text: with 60 bytes of records and a cut
        // of 10, 10 go out and 50 are returned. A cut at or past the end sends all and returns an
        // empty string. The caller must send the rest before any other record, or the client can't
        // decrypt the stream.
        const size_t head = std::min(cut, all.size());
        Sent += head;
        ::send(Client, all.data(), head, MSG_NOSIGNAL);
        return all.substr(head);
    }
    /// Puts the text on the wire as records of at most `recordBytes` of it, `piece` bytes at a time, each piece
    /// sent alone.
    void SendTrickled(const std::string& text, size_t recordBytes, size_t piece) const
    {
        std::string records;
        // Ten bytes of text with a recordBytes of 4 become records of 4, 4 and 2 bytes. Both
        // recordBytes and piece must be above zero, or their loops never advance.
        for (size_t at = 0; at < text.size(); at += recordBytes) {
            records += Records(text.substr(at, recordBytes));
        }
        Sent += records.size();
        // The pieces are cut from the joined records, so one piece can hold the end of one record
        // and the start of the next.
        for (size_t at = 0; at < records.size(); at += piece) {
            ::send(Client, records.data() + at, std::min(piece, records.size() - at), MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    /// Some bytes, or none after `waitMs`; false once the client is gone.
    bool Read(std::string& input, int waitMs, size_t most = 4096) const
    {
        // Bytes that TLS has already decrypted no longer show on the socket, so poll could wait in
        // vain for them. They are read first, without a poll.
        if (!(Ssl && SSL_pending(Ssl) > 0)) {
            pollfd wait{Client, POLLIN, 0};
            if (::poll(&wait, 1, waitMs) <= 0) {
                // A wait that ran out still returns true and leaves the input as it was; callers
                // tell "nothing yet" from "gone" by this.
                return true;
            }
        }
        char buffer[4096];
        // When `most` is smaller than a record, the rest stays inside Ssl, and the next Read finds
        // it through SSL_pending.
        const size_t size = std::min(most, sizeof buffer);
        const int count =
            Ssl ? SSL_read(Ssl, buffer, static_cast<int>(size)) : static_cast<int>(::recv(Client, buffer, size, 0));
        if (count <= 0) {
            return false;
        }
        input.append(buffer, static_cast<size_t>(count));
        return true;
    }
};

// The port in the address stays zero for bind, which makes the system choose a free one;
// getsockname then reads back which it was.
LoopbackListener ListenOnLoopback()
{
    LoopbackListener listener;
    listener.Socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener.Socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(listener.Socket, reinterpret_cast<sockaddr*>(&address), &size);
    listener.Port = ntohs(address.sin_port);
    ::listen(listener.Socket, 4);
    return listener;
}

FakeChatServer::FakeChatServer(const sandbox::ChatCertificates& certificates, int maxTlsVersion) : m_Tls(new Tls)
{
    m_Tls->Context = SSL_CTX_new(TLS_server_method());
    SSL_CTX_set_max_proto_version(m_Tls->Context, maxTlsVersion);
    SSL_CTX_use_certificate_chain_file(m_Tls->Context, certificates.CertificateFile.c_str());
    SSL_CTX_use_PrivateKey_file(m_Tls->Context, certificates.KeyFile.c_str(), SSL_FILETYPE_PEM);
    const LoopbackListener listener = ListenOnLoopback();
    m_Socket = listener.Socket;
    m_Port = listener.Port;
    // Started last, because Serve uses the context, the socket and the port without a lock.
    m_Thread = std::thread([this] { Serve(); });
}

FakeChatServer::~FakeChatServer()
{
    {
        const std::lock_guard lock(m_Mutex);
        // Set under the mutex, so that a StopReading about to wait can't miss it.
        m_IsDone = true;
    }
    m_Changed.notify_all();
    ::shutdown(m_Socket, SHUT_RDWR);
    // The shutdown just before makes a waiting accept4 fail, which ends Serve. Talk sees m_IsDone
    // by itself, but the steps before it don't look at it, so a client still logging in has to go
    // away before the join returns. Socket and context are released only afterwards, as the thread
    // uses them until then.
    m_Thread.join();
    ::close(m_Socket);
    SSL_CTX_free(m_Tls->Context);
    delete m_Tls;
}

// Only queues the text. What is queued before a client is bound waits for the first round of Talk,
// and the queue keeps the order of the calls across all four kinds of write.
void FakeChatServer::Write(std::string text)
{
    const std::lock_guard lock(m_Mutex);
    m_Outgoing.push_back({std::move(text), std::nullopt});
    m_Changed.notify_all();
}

void FakeChatServer::WriteTorn(std::string text, size_t bytes)
{
    const std::lock_guard lock(m_Mutex);
    m_Outgoing.push_back({std::move(text), bytes});
    m_Changed.notify_all();
}

void FakeChatServer::WriteTrickled(std::string text, size_t recordBytes, size_t piece)
{
    const std::lock_guard lock(m_Mutex);
    m_Outgoing.push_back({.Text = std::move(text), .RecordBytes = recordBytes, .Piece = piece});
    m_Changed.notify_all();
}

void FakeChatServer::WriteAfterRenegotiation(std::string text)
{
    const std::lock_guard lock(m_Mutex);
    m_Outgoing.push_back({.Text = std::move(text), .Renegotiate = true});
    m_Changed.notify_all();
}

void FakeChatServer::ReadOnly(size_t bytes)
{
    const std::lock_guard lock(m_Mutex);
    // The limit is on the running total in m_ReadCount, not on what comes from now on: after 300
    // bytes read, a limit of 1000 leaves 700, and one of 200 leaves none. A read already under way
    // may still go past it.
    m_Budget = bytes;
}

size_t FakeChatServer::ReadCount() const
{
    const std::lock_guard lock(m_Mutex);
    return m_ReadCount;
}

size_t FakeChatServer::WrittenCount() const
{
    const std::lock_guard lock(m_Mutex);
    return m_WrittenCount;
}

// Only Talk raises m_IsStill, so this returns once a bound session has noticed the limit, or once
// the server is ending.
void FakeChatServer::StopReading()
{
    std::unique_lock lock(m_Mutex);
    m_Budget = m_ReadCount;
    // Cleared so that an earlier standstill can't satisfy the wait below.
    m_IsStill = false;
    m_Changed.notify_all();
    m_Changed.wait(lock, [this] { return m_IsStill || m_IsDone; });
}

void FakeChatServer::ReadAgainAfter(size_t bytes)
{
    const std::lock_guard lock(m_Mutex);
    // Set under one lock with the lifting of the limit, so that Talk can't go back to TLS before
    // it knows of the bytes to pass over. It replaces an earlier count rather than adding to it.
    m_Skip = bytes;
    m_Budget.reset();
    m_Changed.notify_all();
}

void FakeChatServer::ResetOnEnd()
{
    const std::lock_guard lock(m_Mutex);
    m_IsResetOnEnd = true;
}

void FakeChatServer::AnswerNoIqs(bool answersNone)
{
    const std::lock_guard lock(m_Mutex);
    m_AnswersIqs = !answersNone;
}

// Finds the descriptor by trying each number below 4096; those that are no connected socket fail
// one of the two calls. With the client on port 50000 and the server on 40000, the client's end is
// bound to 50000 and its peer is 40000. The server's accepted socket has the two the other way
// round, so it doesn't match.
int FakeChatServer::ClientEnd() const
{
    int port = 0;
    {
        const std::lock_guard lock(m_Mutex);
        port = m_ClientPort;
    }
    if (port == 0) {
        return -1;
    }
    // The socket of this process that is bound to the client's port and connected to the server's.
    for (int fd = 0; fd < 4096; ++fd) {
        sockaddr_in local{};
        sockaddr_in peer{};
        socklen_t localSize = sizeof local;
        socklen_t peerSize = sizeof peer;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) == 0 &&
            ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) == 0 && local.sin_family == AF_INET &&
            ntohs(local.sin_port) == port && ntohs(peer.sin_port) == m_Port) {
            return fd;
        }
    }
    return -1;
}

std::vector<ZUB::Xmpp::Element> FakeChatServer::Received() const
{
    const std::lock_guard lock(m_Mutex);
    return m_Received;
}

void FakeChatServer::EndEachSessionAt(SessionEnd end)
{
    const std::lock_guard lock(m_Mutex);
    // Set for any `end`, so even SessionEnd::Never makes the server take further clients.
    m_TakesMore = true;
    m_End = end;
}

int FakeChatServer::Connections() const
{
    const std::lock_guard lock(m_Mutex);
    return m_Connections;
}

void FakeChatServer::ManageStreams(std::string beforeEnabled, std::deque<ResumeAnswer> resumes)
{
    const std::lock_guard lock(m_Mutex);
    // ServeOne reads this as it sends the features after the log-in, so a session already past
    // that point isn't offered it.
    m_Manages = true;
    m_BeforeEnabled = std::move(beforeEnabled);
    m_Resumes = std::move(resumes);
}

void FakeChatServer::AnswerCountRequests(bool answers, std::optional<uint32_t> count)
{
    const std::lock_guard lock(m_Mutex);
    m_AnswersCounts = answers;
    // Without a value, the server goes back to its own m_ClientStanzas.
    m_CountAnswer = count;
}

uint32_t FakeChatServer::ClientStanzas() const
{
    const std::lock_guard lock(m_Mutex);
    return m_ClientStanzas;
}

uint32_t FakeChatServer::ClientAnswers() const
{
    const std::lock_guard lock(m_Mutex);
    return m_ClientAnswers;
}

void FakeChatServer::WriteCount(uint32_t count)
{
    // Goes through the queue like any other text, so it keeps its place among the test's writes.
    Write("<a xmlns='urn:xmpp:sm:3' h='" + std::to_string(count) + "'/>");
}

void FakeChatServer::Serve()
{
    // TLS writes the records of a new handshake to the socket itself: a client that went away is an error of those
    // writes too, and the signal stays with this thread rather than ending the whole test.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    Tls& tls = *m_Tls;
    while (true) {
        sockaddr_in client{};
        socklen_t clientSize = sizeof client;
        tls.Client = ::accept4(m_Socket, reinterpret_cast<sockaddr*>(&client), &clientSize, SOCK_CLOEXEC);
        if (tls.Client < 0) {
            // The way out when the destructor shuts the listening socket down.
            return;
        }
        SessionEnd end = SessionEnd::Never;
        {
            const std::lock_guard lock(m_Mutex);
            m_ClientPort = ntohs(client.sin_port);
            ++m_Connections;
            // Copied once for each connection, so a session keeps the end it began with even if
            // the test changes it meanwhile.
            end = m_End;
        }
        ServeOne(tls, end);
        const std::lock_guard lock(m_Mutex);
        // Without m_TakesMore the thread ends after its first client, though the socket goes on
        // listening until the destructor.
        if (!m_TakesMore || m_IsDone) {
            return;
        }
    }
}

// Each step runs only while isBound is true, and a step that fails or is meant to end the session
// sets it to false. All paths thus fall through to the same release of Ssl and closing of the
// socket at the bottom.
void FakeChatServer::ServeOne(Tls& tls, SessionEnd end)
{
    tls.Ssl = nullptr;
    std::string input;
    // Where the unread part of the input begins. Markers are searched from here, so that one
    // already answered isn't found twice.
    size_t seen = 0;
    // The text up to the marker, once it came.
    const auto readUntil = [&](std::string_view marker) {
        // A wait that runs out doesn't end this loop; only the marker or a client that is gone
        // does.
        while (input.find(marker, seen) == std::string::npos) {
            if (!tls.Read(input, 10'000)) {
                return false;
            }
        }
        seen = input.find(marker, seen) + marker.size();
        return true;
    };
    // The marker is the tail of the client's stream header, so it relies on a header that ends
    // with the streams namespace in single quotes.
    bool isBound = end != SessionEnd::AtConnect && readUntil("streams'>");
    if (isBound) {
        tls.Send(std::string(kHeader) +
                 "<stream:features><starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'/></stream:features>");
        isBound = readUntil("<starttls");
    }
    if (isBound) {
        tls.Send("<proceed xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>");
        isBound = end != SessionEnd::InTls;
    }
    if (isBound) {
        // The stream starts over inside TLS with the same kind of header, so nothing of the plain
        // one may remain to match.
        input.clear();
        seen = 0;
        tls.Ssl = SSL_new(tls.Context);
        SSL_set_fd(tls.Ssl, tls.Client);
        // Each small write goes out at once, on its own, as the tests that cut records ask.
        const int noDelay = 1;
        ::setsockopt(tls.Client, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
        isBound = SSL_accept(tls.Ssl) == 1 && readUntil("streams'>");
    }
    if (isBound) {
        tls.Send(std::string(kHeader) + "<stream:features><mechanisms xmlns='urn:ietf:params:xml:ns:xmpp-sasl'>"
                                        "<mechanism>PLAIN</mechanism></mechanisms></stream:features>");
        isBound = readUntil("</auth>");
    }
    if (isBound && end == SessionEnd::AtLogIn) {
        tls.Send("<failure xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><not-authorized/></failure></stream:stream>");
        isBound = false;
    }
    if (isBound) {
        tls.Send("<success xmlns='urn:ietf:params:xml:ns:xmpp-sasl'/>");
        isBound = readUntil("streams'>");
    }
    if (isBound) {
        bool manages = false;
        {
            const std::lock_guard lock(m_Mutex);
            manages = m_Manages;
        }
        tls.Send(std::string(kHeader) + "<stream:features><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/>" +
                 (manages ? "<sm xmlns='urn:xmpp:sm:3'/>" : "") + "</stream:features>");
        // A client that resumes asks for it before it binds, or binds at once.
        while (isBound && input.find("</iq>", seen) == std::string::npos &&
               input.find("<resume", seen) == std::string::npos) {
            isBound = tls.Read(input, 10'000);
        }
        // A missing text is found at npos, the largest value, so a resume with no iq yet compares
        // as smaller and is taken here. An iq that comes first skips to the binding.
        if (isBound && input.find("<resume", seen) < input.find("</iq>", seen)) {
            seen = input.find("/>", input.find("<resume", seen)) + 2;
            ResumeAnswer answer = ResumeAnswer::Resumes;
            uint32_t count = 0;
            {
                const std::lock_guard lock(m_Mutex);
                if (!m_Resumes.empty()) {
                    answer = m_Resumes.front();
                    m_Resumes.pop_front();
                }
                // Not reset for a resume: the count goes on from the session before, and only an
                // `enable` sets it back to zero.
                count = m_CountAnswer.value_or(m_ClientStanzas);
            }
            const std::string h = " h='" + std::to_string(count) + "'";
            switch (answer) {
            case ResumeAnswer::Resumes:
                tls.Send("<resumed xmlns='urn:xmpp:sm:3' previd='s1'" + h + "/>");
                // Drops what was handled and leaves to Talk whatever the client sent right behind
                // the resume.
                input.erase(0, seen);
                Talk(tls, input, end);
                // The resumed session is over when Talk returns, so the binding below must not
                // run.
                isBound = false;
                break;
            case ResumeAnswer::RefusesWithCount:
            case ResumeAnswer::RefusesWithoutCount:
                // isBound stays true after a refusal, so the client can bind a new session on the
                // same connection.
                tls.Send("<failed xmlns='urn:xmpp:sm:3'" + (answer == ResumeAnswer::RefusesWithCount ? h : "") +
                         "><item-not-found xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/></failed>");
                break;
            case ResumeAnswer::Breaks:
                isBound = false;
                break;
            case ResumeAnswer::IsSilent:
                // Timeouts count as true, so this goes on until the client closes the connection.
                while (tls.Read(input, 10'000)) {
                }
                isBound = false;
                break;
            }
        }
    }
    if (isBound) {
        // Kept because readUntil moves `seen` past the iq whose id is still to be read.
        const size_t start = seen;
        isBound = readUntil("</iq>");
        // The four added characters step over id=" to the value itself: from id="b1" the answer
        // carries b1. The id has to be in double quotes.
        const size_t id = input.find("id=\"", start) + 4;
        tls.Send("<iq type='result' id='" + input.substr(id, input.find('"', id) - id) +
                 "'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'><jid>gateway2|q7|7@chat.q7.test/q7</jid></bind>"
                 "</iq>");
    }
    if (isBound) {
        input.erase(0, seen);
        Talk(tls, input, end);
    }
    if (tls.Ssl) {
        // Leaves the descriptor open, as SSL_set_fd doesn't hand it over; the close at the end is
        // what ends the connection.
        SSL_free(tls.Ssl);
        tls.Ssl = nullptr;
    }
    {
        const std::lock_guard lock(m_Mutex);
        if (m_IsResetOnEnd) {
            // With a linger time of zero, close discards what is unsent and resets the connection.
            const linger reset{.l_onoff = 1, .l_linger = 0};
            ::setsockopt(tls.Client, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        }
    }
    ::close(tls.Client);
}

// Each round sends what is queued and then does one of three things: passes over raw bytes, reads
// under a limit, or reads and answers stanzas. The waits of about 20 ms keep rounds short, so that
// new writes and m_IsDone are soon noticed. It returns when the client is gone, the parser refuses
// the input, the server is ending or `end` is reached.
void FakeChatServer::Talk(Tls& tls, std::string& input, SessionEnd end)
{
    ZUB::Xmpp::StanzaParser parser;
    std::vector<ZUB::Xmpp::StanzaParser::Event> events;
    bool isReading =
        parser.Feed("<stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams'>", events);
    // The bytes of a torn record that are still to go.
    std::string torn;
    // Leaves out the bytes of the log-in. The server's own answers add to it too, and show in
    // m_WrittenCount with the next queued write.
    tls.Sent = 0;
    while (isReading) {
        std::deque<Outgoing> outgoing;
        std::optional<size_t> left;
        size_t skip = 0;
        {
            std::unique_lock lock(m_Mutex);
            if (m_IsDone) {
                return;
            }
            // Taken out under the lock and sent after it, so that slow writes don't hold up the
            // test's calls.
            outgoing.swap(m_Outgoing);
            if (m_Budget) {
                // The min keeps the unsigned subtraction from wrapping when more was read than the
                // limit allows: a limit of 10 after 14 bytes gives 0.
                left = *m_Budget - std::min(*m_Budget, m_ReadCount);
            }
            skip = m_Skip;
        }
        for (const Outgoing& next : outgoing) {
            // The rest of a cut record must go first, since the next record is readable only
            // behind a complete one.
            if (!torn.empty()) {
                tls.Sent += torn.size();
                ::send(tls.Client, torn.data(), torn.size(), MSG_NOSIGNAL);
                torn.clear();
            }
            if (next.Piece > 0) {
                tls.SendTrickled(next.Text, next.RecordBytes, next.Piece);
            } else if (next.Cut) {
                torn = tls.SendCut(next.Text, *next.Cut);
            } else if (next.Renegotiate) {
                tls.SendAfterRenegotiation(next.Text);
            } else {
                tls.Send(next.Text);
            }
        }
        if (!outgoing.empty()) {
            const std::lock_guard lock(m_Mutex);
            m_WrittenCount = tls.Sent;
        }
        // Read with recv rather than through Ssl, which would fail on bytes that are no records. A
        // large skip takes several rounds: of 100000 bytes the first takes at most 65536.
        if (!left && skip > 0) {
            // The bytes that the test wrote into the client's socket, read past as they stand.
            char bytes[65536];
            pollfd wait{tls.Client, POLLIN, 0};
            const ssize_t count =
                ::poll(&wait, 1, 20) > 0 ? ::recv(tls.Client, bytes, std::min(skip, sizeof bytes), 0) : -1;
            if (count == 0) {
                return;
            }
            const std::lock_guard lock(m_Mutex);
            // A timeout gives -1, which counts as nothing read.
            m_Skip -= static_cast<size_t>(std::max<ssize_t>(count, 0));
            continue;
        }
        if (left) {
            // Bytes only, counted: what a server that stops reading takes before it stops.
            if (*left == 0) {
                // Reports the standstill to StopReading, then waits briefly. Queued writes still
                // go out meanwhile, because the loop comes round again.
                std::unique_lock lock(m_Mutex);
                m_IsStill = true;
                m_Changed.notify_all();
                m_Changed.wait_for(lock, std::chrono::milliseconds(20));
                continue;
            }
            // Never asks for more than is left: under a limit of 5000, a first read of 4096 leaves
            // 904 for the next. The bytes are counted and dropped without reaching the parser.
            isReading = tls.Read(input, 20, *left);
            const std::lock_guard lock(m_Mutex);
            m_ReadCount += input.size();
            input.clear();
            continue;
        }
        // In the first round the input may already hold bytes that came along with the binding or
        // resume. They are parsed but not counted, since only the growth is added to m_ReadCount.
        const size_t before = input.size();
        isReading = tls.Read(input, 20) && (input.empty() || parser.Feed(input, events));
        {
            const std::lock_guard lock(m_Mutex);
            m_ReadCount += input.size() - std::min(before, input.size());
        }
        input.clear();
        for (ZUB::Xmpp::StanzaParser::Event& event : events) {
            if (event.Type != ZUB::Xmpp::StanzaParser::Event::Kind::Element) {
                continue;
            }
            const ZUB::Xmpp::Element& stanza = event.Top;
            // Held through the answers as well, so they go out by tls.Send; Write would lock the
            // same mutex again.
            const std::lock_guard lock(m_Mutex);
            // Told to stop reading while this read was under way, the server already stands still.
            if (m_Budget) {
                break;
            }
            if (stanza.Namespace == "urn:xmpp:sm:3") {
                if (stanza.Name == "enable") {
                    // Counting starts after this element, as both sides do in stream management,
                    // so stanzas sent before it don't show in the `h` values.
                    m_ClientStanzas = 0;
                    tls.Send(m_BeforeEnabled + "<enabled xmlns='urn:xmpp:sm:3' id='s1' resume='true' max='600'/>");
                } else if (stanza.Name == "r" && m_AnswersCounts) {
                    tls.Send("<a xmlns='urn:xmpp:sm:3' h='" + std::to_string(m_CountAnswer.value_or(m_ClientStanzas)) +
                             "'/>");
                } else if (stanza.Name == "a") {
                    ++m_ClientAnswers;
                }
                // Stream management elements are no stanzas: they are neither counted nor kept in
                // m_Received.
                continue;
            }
            if (stanza.Name == "message" || stanza.Name == "presence" || stanza.Name == "iq") {
                ++m_ClientStanzas;
            }
            const std::string& type = stanza.Attribute("type");
            // Results and errors from the client get no answer and are just kept. With AnswerNoIqs
            // in force requests are too, and the session ends tied to the first request don't
            // happen.
            if (stanza.Name == "iq" && (type == "get" || type == "set") && m_AnswersIqs) {
                if (end == SessionEnd::AtFirstRequest) {
                    tls.Send("</stream:stream>");
                    // The request that ends a session has been counted in m_ClientStanzas but
                    // isn't kept in m_Received, here and at the two returns below.
                    return;
                }
                tls.Send("<iq type='result' id='" + stanza.Attribute("id") + "'/>");
                if (end == SessionEnd::AfterFirstAnswer) {
                    tls.Send("</stream:stream>");
                    return;
                }
                if (end == SessionEnd::WithStreamError) {
                    tls.Send("<stream:error><system-shutdown xmlns='urn:ietf:params:xml:ns:xmpp-streams'/>"
                             "</stream:error></stream:stream>");
                    return;
                }
            }
            m_Received.push_back(stanza);
        }
        events.clear();
    }
}

} // namespace test
