#include "sdk/chat/xmpp/XmppClient.h"

#include "base/bytes/Encoding.h"
#include "base/files/WakeSignal.h"
#include "base/log/Log.h"
#include "base/text/LoggedText.h"
#include "sdk/Fwd.h"
#include "sdk/chat/xmpp/Address.h"
#include "sdk/chat/xmpp/StanzaParser.h"
#include "sdk/chat/xmpp/StreamManagement.h"

#include <openssl/err.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

namespace ZUB::Xmpp {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr std::string_view kStreams = "http://etherx.jabber.org/streams";
constexpr std::string_view kTls = "urn:ietf:params:xml:ns:xmpp-tls";
constexpr std::string_view kSasl = "urn:ietf:params:xml:ns:xmpp-sasl";
constexpr std::string_view kBind = "urn:ietf:params:xml:ns:xmpp-bind";
constexpr std::string_view kSession = "urn:ietf:params:xml:ns:xmpp-session";
constexpr int kPollMs = 100;
/// The most that one read of the socket takes under TLS: several of the records of a burst at once.
constexpr size_t kReadAhead = size_t{64} << 10;

struct Fault : std::runtime_error
{
    Fault(ConnectFault kind, const std::string& message) : std::runtime_error(message), Kind(kind) {}
    ConnectFault Kind;
};

/// The connection was asked to end: whatever it waited for no longer matters.
struct Stopped : std::runtime_error
{
    Stopped() : std::runtime_error("the connection was stopped") {}
};

/// The server ended the stream with a stream error of that condition.
struct StreamError : std::runtime_error
{
    explicit StreamError(const std::string& condition)
        : std::runtime_error("stream error: " + condition), Condition(condition)
    {}
    std::string Condition;
};

/// The server refused to resume the stream, or cannot: no later try would do better.
struct ResumeRefused : Fault
{
    explicit ResumeRefused(const std::string& message) : Fault(ConnectFault::Stream, message) {}
};

/// A count of the server's that is no count of what the client sent: the two ends no longer agree on the stream.
struct CountError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

/// A write that broke off, after `Written` bytes of its text had gone out whole.
struct WriteFailure : std::runtime_error
{
    WriteFailure(const std::string& message, size_t written) : std::runtime_error(message), Written(written) {}
    size_t Written;
};

using Addresses = std::unique_ptr<addrinfo, decltype(&freeaddrinfo)>;

/// A name lookup under way on its thread, which fills it; whichever of that thread and the connect lets go of it last
/// frees it, and the addresses that no one took.
struct Lookup
{
    std::mutex Mutex;
    bool IsDone = false;
    int Code = 0;
    addrinfo* Found = nullptr;
    /// Raised once it is done.
    base::WakeSignal Done;

    Lookup() = default;
    Lookup(const Lookup&) = delete;
    Lookup& operator=(const Lookup&) = delete;
    ~Lookup()
    {
        if (Found) {
            freeaddrinfo(Found);
        }
    }
};

std::string OpenSslError()
{
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) {
        return "the connection was closed";
    }
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

/// The socket as TLS sees it. A read takes all that has come, up to `kReadAhead`, into a buffer of its own, from
/// which TLS takes each record's header and then its body: a burst of records costs one read of the socket, and each
/// record's bytes are copied once. TLS's own reading ahead moves all the bytes behind each record it takes to the
/// front of its buffer, which for a burst costs the square of its records. Writes, as the plain ones, raise no
/// SIGPIPE.
class TlsSocket
{
public:
    explicit TlsSocket(int fd) : m_Fd(fd) {}

    /// A new BIO over the socket, which TLS owns and frees; this object must outlive it.
    BIO* NewBio()
    {
        BIO* const bio = BIO_new(Method());
        if (bio) {
            BIO_set_data(bio, this);
            BIO_set_init(bio, 1);
        }
        return bio;
    }

    /// Whether bytes that were read from the socket still wait here for TLS.
    bool HasBytes() const { return m_Begin < m_End; }
    /// Why the socket's last read or write failed, as the system tells it; 0 while none did.
    int Failure() const { return m_Failure; }

private:
    static BIO_METHOD* Method()
    {
        static BIO_METHOD* const method = [] {
            BIO_METHOD* const created = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "chat socket");
            BIO_meth_set_read_ex(created, &TlsSocket::ReadBytes);
            BIO_meth_set_write_ex(created, &TlsSocket::WriteBytes);
            BIO_meth_set_ctrl(created, &TlsSocket::Control);
            return created;
        }();
        return method;
    }

    static TlsSocket& Of(BIO* bio) { return *static_cast<TlsSocket*>(BIO_get_data(bio)); }

    static bool IsRetry(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

    static int ReadBytes(BIO* bio, char* out, size_t size, size_t* read)
    {
        TlsSocket& socket = Of(bio);
        BIO_clear_retry_flags(bio);
        *read = 0;
        if (size == 0) {
            return 0;
        }
        if (!socket.HasBytes()) {
            const ssize_t count = ::recv(socket.m_Fd, socket.m_Bytes.get(), kReadAhead, 0);
            if (count < 0) {
                if (IsRetry(errno)) {
                    BIO_set_retry_read(bio);
                } else {
                    socket.m_Failure = errno;
                }
                return 0;
            }
            if (count == 0) {
                socket.m_IsAtEnd = true;
                return 0;
            }
            socket.m_Begin = 0;
            socket.m_End = static_cast<size_t>(count);
        }
        const size_t taken = std::min(size, socket.m_End - socket.m_Begin);
        std::memcpy(out, socket.m_Bytes.get() + socket.m_Begin, taken);
        socket.m_Begin += taken;
        *read = taken;
        return 1;
    }

    static int WriteBytes(BIO* bio, const char* text, size_t size, size_t* written)
    {
        TlsSocket& socket = Of(bio);
        BIO_clear_retry_flags(bio);
        *written = 0;
        const ssize_t count = ::send(socket.m_Fd, text, size, MSG_NOSIGNAL);
        if (count < 0) {
            if (IsRetry(errno)) {
                BIO_set_retry_write(bio);
            } else {
                socket.m_Failure = errno;
            }
            return 0;
        }
        *written = static_cast<size_t>(count);
        return 1;
    }

    static long Control(BIO* bio, int command, long, void*)
    {
        switch (command) {
        case BIO_CTRL_FLUSH:
            return 1;
        case BIO_CTRL_EOF:
            return Of(bio).m_IsAtEnd ? 1 : 0;
        case BIO_CTRL_PENDING:
            return static_cast<long>(Of(bio).m_End - Of(bio).m_Begin);
        default:
            return 0;
        }
    }

    int m_Fd;
    std::unique_ptr<char[]> m_Bytes{new char[kReadAhead]};
    size_t m_Begin = 0;
    size_t m_End = 0;
    bool m_IsAtEnd = false;
    int m_Failure = 0;
};

/// The socket, with TLS once it is started, and the parser of what it reads.
class Wire
{
public:
    /// Every wait gives up, throwing `Stopped`, once `stop` is requested.
    Wire(int wakeFd, const XmppClient::TrafficTap* tap, std::stop_token stop)
        : m_WakeFd(wakeFd), m_Tap(tap), m_Stop(std::move(stop))
    {}
    Wire(const Wire&) = delete;
    Wire& operator=(const Wire&) = delete;
    ~Wire()
    {
        if (m_Ssl) {
            SSL_free(m_Ssl);
        }
        if (m_Context) {
            SSL_CTX_free(m_Context);
        }
        if (m_Fd >= 0) {
            ::close(m_Fd);
        }
    }

    void Open(const ConnectSettings& settings, SteadyClock::time_point deadline)
    {
        // A stop may end the connect at any address: what was taken is given back then too.
        const Addresses found = Resolve(settings, deadline);
        std::string error = "the server refused the connection";
        for (const addrinfo* address = found.get(); address && m_Fd < 0; address = address->ai_next) {
            const int fd = ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
            if (fd < 0) {
                continue;
            }
            bool isConnected = false;
            try {
                isConnected = ConnectWithin(fd, address, deadline, error);
            } catch (...) {
                ::close(fd);
                throw;
            }
            if (isConnected) {
                m_Fd = fd;
            } else {
                ::close(fd);
            }
        }
        if (m_Fd < 0) {
            throw Fault(ConnectFault::Refused, error);
        }
    }

    void StartTls(const ConnectSettings& settings, SteadyClock::time_point deadline)
    {
        m_Context = SSL_CTX_new(TLS_client_method());
        SSL_CTX_set_min_proto_version(m_Context, TLS1_2_VERSION);
        const bool hasAuthorities =
            settings.AuthorityFile.empty()
                ? SSL_CTX_set_default_verify_paths(m_Context) == 1
                : SSL_CTX_load_verify_locations(m_Context, settings.AuthorityFile.c_str(), nullptr) == 1;
        if (!hasAuthorities) {
            throw Fault(ConnectFault::Certificate, "cannot read the certificate authorities: " + OpenSslError());
        }
        SSL_CTX_set_verify(m_Context, SSL_VERIFY_PEER, nullptr);
        m_Ssl = SSL_new(m_Context);
        m_Socket = std::make_unique<TlsSocket>(m_Fd);
        BIO* const bio = m_Socket->NewBio();
        if (!m_Ssl || !bio) {
            BIO_free(bio);
            throw Fault(ConnectFault::Stream, "TLS failed: " + OpenSslError());
        }
        // One BIO reads and writes, as for a socket that TLS opens itself; it is TLS's now.
        SSL_set_bio(m_Ssl, bio, bio);
        SSL_set_tlsext_host_name(m_Ssl, settings.Domain.c_str());
        SSL_set1_host(m_Ssl, settings.Domain.c_str());
        while (true) {
            const int result = SSL_connect(m_Ssl);
            if (result == 1) {
                break;
            }
            const int reason = SSL_get_error(m_Ssl, result);
            if (reason == SSL_ERROR_WANT_READ || reason == SSL_ERROR_WANT_WRITE) {
                if (SteadyClock::now() >= deadline) {
                    throw Fault(ConnectFault::Refused, "the server did not finish TLS in time");
                }
                WaitFor(reason == SSL_ERROR_WANT_WRITE ? POLLOUT : POLLIN);
                continue;
            }
            const long verified = SSL_get_verify_result(m_Ssl);
            if (verified != X509_V_OK) {
                throw Fault(ConnectFault::Certificate, std::string("the server's certificate is not valid: ") +
                                                           X509_verify_cert_error_string(verified));
            }
            throw Fault(ConnectFault::Stream, "TLS failed: " + OpenSslError());
        }
    }

    /// Writes the whole text; throws `WriteFailure` when the connection breaks first or is stopped meanwhile: a
    /// socket that takes nothing is waited on, but never past a stop.
    void Write(std::string_view text)
    {
        if (*m_Tap) {
            (*m_Tap)("SEND", text);
        }
        // With TLS, each piece is one record: once written, all of its bytes are on their way, and a piece cut short
        // is one that the server cannot read at all.
        constexpr size_t kPiece = 16384;
        size_t written = 0;
        while (written < text.size()) {
            const size_t size = std::min(kPiece, text.size() - written);
            if (m_Ssl) {
                const int result = SSL_write(m_Ssl, text.data() + written, static_cast<int>(size));
                if (result <= 0) {
                    const int reason = SSL_get_error(m_Ssl, result);
                    if (reason == SSL_ERROR_WANT_WRITE || reason == SSL_ERROR_WANT_READ) {
                        // The same piece is written again, as TLS asks.
                        WaitToWrite(reason == SSL_ERROR_WANT_WRITE ? POLLOUT : POLLIN, written);
                        continue;
                    }
                    throw WriteFailure("cannot write: " + TlsError(), written);
                }
                written += static_cast<size_t>(result);
            } else {
                const ssize_t sent = ::send(m_Fd, text.data() + written, size, MSG_NOSIGNAL);
                if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                    WaitToWrite(POLLOUT, written);
                    continue;
                }
                if (sent <= 0) {
                    throw WriteFailure("cannot write to the server", written);
                }
                written += static_cast<size_t>(sent);
            }
        }
    }

    /// Reads what has come within `waitMs`, or until the wake signal; empty text when nothing came. The text lies in
    /// the wire's buffer, until the next read.
    std::string_view Read(int waitMs, bool heedsWakeOnce = false)
    {
        // Records read ahead wait in the socket's buffer, where no poll would see them. But what waits there may be
        // a record that came only in part, which gives nothing until the rest comes: then the socket is waited for,
        // as when nothing came, rather than the buffer tried again at once for as long as the rest takes. A read
        // that TLS could not go on with until it wrote (a new handshake that the server asked for, while the socket
        // took no more) waits for the socket to take bytes: the records behind may all lie in the buffer already.
        if (m_Ssl && !m_ReadMustWrite && (m_Socket->HasBytes() || SSL_pending(m_Ssl) > 0)) {
            if (const std::string_view text = Take(); !text.empty()) {
                return text;
            }
        }
        const short wanted = m_ReadMustWrite ? POLLOUT : POLLIN;
        pollfd fds[2] = {{m_Fd, wanted, 0}, {m_WakeFd, POLLIN, 0}};
        // The signal stays raised until the serving loop clears it, so a wait that heeds it only once looks at the
        // socket alone after that, rather than being woken again at once for as long as it waits.
        const int ready = ::poll(fds, heedsWakeOnce && m_IsWoken ? 1 : 2, waitMs);
        m_IsWoken = m_IsWoken || (ready > 0 && (fds[1].revents & POLLIN));
        if (ready <= 0 || !(fds[0].revents & (wanted | POLLHUP | POLLERR))) {
            return {};
        }
        return Take();
    }

    /// The next event of the stream, waiting until `deadline`. The events read before broken XML still come, then
    /// the break is a fault.
    StanzaParser::Event Next(SteadyClock::time_point deadline)
    {
        while (!HasEvents()) {
            ThrowIfBroken();
            if (m_Stop.stop_requested()) {
                throw Stopped();
            }
            if (SteadyClock::now() >= deadline) {
                throw Fault(ConnectFault::Refused, "the server did not answer in time");
            }
            // Only a stop, which is looked at each time round, matters here: a close or a send that raised the wake
            // signal waits for the stream to be up.
            Parse(Read(kPollMs, true));
        }
        StanzaParser::Event event = std::move(m_Events[m_NextEvent++]);
        if (m_NextEvent == m_Events.size()) {
            m_Events.clear();
            m_NextEvent = 0;
        }
        return event;
    }

    /// Hands each event that waits to `handle` where it lies, in stream order, and forgets it once `handle` took it.
    /// An event that `handle` refuses stays, with those behind it, for the next call: false then.
    template <typename Handler>
    bool TakeEvents(Handler&& handle)
    {
        while (m_NextEvent < m_Events.size()) {
            if (!handle(m_Events[m_NextEvent])) {
                return false;
            }
            ++m_NextEvent;
        }
        m_Events.clear();
        m_NextEvent = 0;
        return true;
    }

    /// Waits for the wake signal alone, at most `waitMs` (-1 for as long as it takes), leaving the socket unread.
    void AwaitWake(int waitMs)
    {
        pollfd wake{m_WakeFd, POLLIN, 0};
        if (::poll(&wake, 1, waitMs) > 0 && (wake.revents & POLLIN)) {
            m_IsWoken = true;
        }
    }

    /// The next element of the stream; a stream error or end is a fault.
    Element NextElement(SteadyClock::time_point deadline)
    {
        while (true) {
            StanzaParser::Event event = Next(deadline);
            if (event.Type == StanzaParser::Event::Kind::StreamEnd) {
                throw Fault(ConnectFault::Stream, "the server ended the stream");
            }
            if (event.Type == StanzaParser::Event::Kind::Element) {
                if (event.Top.Is("error", kStreams)) {
                    const std::string condition =
                        event.Top.Children.empty() ? "undefined-condition" : event.Top.Children.front().Name;
                    throw Fault(ConnectFault::Stream, "stream error: " + condition);
                }
                return std::move(event.Top);
            }
        }
    }

    /// Reads the bytes into events. Broken XML is kept as the stream's end, behind the events complete before it.
    void Parse(std::string_view bytes)
    {
        if (bytes.empty() || !m_Broken.empty()) {
            return;
        }
        // The parser adds to the events that wait, behind those not taken yet.
        if (!m_Parser.Feed(bytes, m_Events)) {
            m_Broken = "the server sent broken XML: " + m_Parser.Error();
        }
    }

    /// Once the events before broken XML are taken, the break ends the stream.
    void ThrowIfBroken() const
    {
        if (!m_Broken.empty() && !HasEvents()) {
            throw Fault(ConnectFault::Stream, m_Broken);
        }
    }

    bool HasEvents() const { return m_NextEvent < m_Events.size(); }
    /// Whether TLS is in a new handshake that the server asked for, which reads carry on.
    bool IsInHandshake() const { return m_Ssl && SSL_in_init(m_Ssl) == 1; }
    /// Hands a stanza that was read back to the parser, which reads the next ones into its room.
    void Recycle(Element&& stanza) { m_Parser.Recycle(std::move(stanza)); }
    /// Whether the wake signal was seen since the last call.
    bool TakeWoken() { return std::exchange(m_IsWoken, false); }
    void RestartStream()
    {
        m_Broken.clear();
        m_Parser.Reset();
        m_Events.clear();
        m_NextEvent = 0;
    }
    void Shutdown()
    {
        if (m_Ssl) {
            SSL_shutdown(m_Ssl);
        }
        if (m_Fd >= 0) {
            ::shutdown(m_Fd, SHUT_RDWR);
        }
    }

private:
    /// One read of the socket, through TLS when it is on; empty text when nothing could be read yet.
    std::string_view Take()
    {
        char* const buffer = m_ReadBuffer.data();
        ssize_t count = 0;
        if (m_Ssl) {
            const int result = SSL_read(m_Ssl, buffer, static_cast<int>(m_ReadBuffer.size()));
            m_ReadMustWrite = false;
            if (result <= 0) {
                const int reason = SSL_get_error(m_Ssl, result);
                m_ReadMustWrite = reason == SSL_ERROR_WANT_WRITE;
                if (reason == SSL_ERROR_WANT_READ || reason == SSL_ERROR_WANT_WRITE) {
                    return {};
                }
                throw std::runtime_error(reason == SSL_ERROR_ZERO_RETURN ? "the server closed the connection"
                                                                         : "cannot read: " + TlsError());
            }
            count = result;
        } else {
            count = ::recv(m_Fd, buffer, m_ReadBuffer.size(), 0);
            if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                return {};
            }
            if (count <= 0) {
                throw std::runtime_error("the server closed the connection");
            }
        }
        const std::string_view text(buffer, static_cast<size_t>(count));
        if (*m_Tap) {
            (*m_Tap)("RECV", text);
        }
        return text;
    }

    /// Why TLS failed: its own error, or the socket's where TLS has none, as when the server reset the connection.
    std::string TlsError() const
    {
        if (ERR_peek_error() == 0 && m_Socket->Failure() != 0) {
            return std::system_category().message(m_Socket->Failure());
        }
        return OpenSslError();
    }

    /// The addresses of the server. An address is read as it stands; a name is looked up on a thread of its own,
    /// since the system's lookup can wait for seconds and no stop reaches it: the connect waits for it as for the
    /// server, until a stop or its deadline, and a lookup left behind ends on its own.
    Addresses Resolve(const ConnectSettings& settings, SteadyClock::time_point deadline)
    {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_NUMERICHOST;
        const std::string port = std::to_string(settings.Port);
        addrinfo* literal = nullptr;
        if (getaddrinfo(settings.Host.c_str(), port.c_str(), &hints, &literal) == 0 && literal) {
            return {literal, &freeaddrinfo};
        }
        hints.ai_flags = 0;
        XmppClient::NameLookup lookUp = XmppClient::LookupHook;
        if (!lookUp) {
            lookUp = [](const char* host, const char* service, const addrinfo* wanted, addrinfo** result) {
                return getaddrinfo(host, service, wanted, result);
            };
        }
        const auto lookup = std::make_shared<Lookup>();
        std::thread([lookup, lookUp = std::move(lookUp), host = settings.Host, port, hints] {
            addrinfo* result = nullptr;
            const int code = lookUp(host.c_str(), port.c_str(), &hints, &result);
            {
                const std::lock_guard lock(lookup->Mutex);
                lookup->Code = code;
                lookup->Found = result;
                lookup->IsDone = true;
            }
            lookup->Done.Raise();
        }).detach();
        // The wake signal stays raised until the serving loop clears it: once seen, only the lookup is waited for.
        bool isWoken = false;
        while (true) {
            {
                const std::lock_guard lock(lookup->Mutex);
                if (lookup->IsDone) {
                    if (lookup->Code != 0 || !lookup->Found) {
                        throw Fault(ConnectFault::Refused, "cannot resolve " + settings.Host);
                    }
                    return {std::exchange(lookup->Found, nullptr), &freeaddrinfo};
                }
            }
            if (m_Stop.stop_requested()) {
                throw Stopped();
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
            if (left.count() <= 0) {
                throw Fault(ConnectFault::Refused, "the lookup of " + settings.Host + " did not end in time");
            }
            pollfd wait[2] = {{lookup->Done.Get(), POLLIN, 0}, {m_WakeFd, POLLIN, 0}};
            const int ready = ::poll(wait, isWoken ? 1 : 2, static_cast<int>(std::min<int64_t>(left.count(), kPollMs)));
            isWoken = isWoken || (ready > 0 && (wait[1].revents & POLLIN));
        }
    }

    bool ConnectWithin(int fd, const addrinfo* address, SteadyClock::time_point deadline, std::string& error) const
    {
        // The socket stays non-blocking: every wait is a poll that a stop ends.
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
        if (::connect(fd, address->ai_addr, address->ai_addrlen) != 0 && errno != EINPROGRESS) {
            error = "the server refused the connection";
            return false;
        }
        while (true) {
            if (m_Stop.stop_requested()) {
                throw Stopped();
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
            if (left.count() <= 0) {
                error = "the server did not take the connection in time";
                return false;
            }
            pollfd wait[2] = {{fd, POLLOUT, 0}, {m_WakeFd, POLLIN, 0}};
            if (::poll(wait, 2, static_cast<int>(std::min<int64_t>(left.count(), kPollMs))) > 0 &&
                (wait[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
                break;
            }
        }
        int failure = 0;
        socklen_t size = sizeof failure;
        getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &size);
        if (failure != 0) {
            error = "the server refused the connection";
            return false;
        }
        return true;
    }

    void WaitToWrite(short events, size_t written)
    {
        try {
            WaitFor(events);
        } catch (const Stopped& stopped) {
            throw WriteFailure(stopped.what(), written);
        }
    }

    /// Waits a little for the socket to be ready that way, or for the wake signal; throws `Stopped` on a stop.
    void WaitFor(short events)
    {
        if (m_Stop.stop_requested()) {
            throw Stopped();
        }
        pollfd fds[2] = {{m_Fd, events, 0}, {m_WakeFd, POLLIN, 0}};
        if (::poll(fds, 2, kPollMs) > 0 && (fds[1].revents & POLLIN)) {
            // A wake while writing is for the loop that reads: it is seen there, and the signal stays raised.
            m_IsWoken = true;
            if (m_Stop.stop_requested()) {
                throw Stopped();
            }
            // Only a stop matters here; the raised signal would wake the next poll at once.
            pollfd socket{m_Fd, events, 0};
            ::poll(&socket, 1, kPollMs);
        }
    }

    int m_Fd = -1;
    int m_WakeFd = -1;
    bool m_IsWoken = true;
    /// Whether the last read of TLS could not go on until TLS wrote, so that the next waits for the socket to take
    /// bytes rather than for bytes to come.
    bool m_ReadMustWrite = false;
    const XmppClient::TrafficTap* m_Tap;
    std::stop_token m_Stop;
    /// Why the stream broke, once it did.
    std::string m_Broken;
    SSL_CTX* m_Context = nullptr;
    /// What TLS reads and writes through; it outlives `m_Ssl`, which is freed first.
    std::unique_ptr<TlsSocket> m_Socket;
    SSL* m_Ssl = nullptr;
    StanzaParser m_Parser;
    /// What the parser gave, from `m_NextEvent` on not taken yet; kept between reads, so that its room is reused.
    std::vector<StanzaParser::Event> m_Events;
    size_t m_NextEvent = 0;
    std::array<char, 16384> m_ReadBuffer{};
};

/// Whether the element is a stanza, as stream management counts them: of the stream's own namespace, or of one that
/// the reader did not resolve, as for a stanza that it dropped for its tag alone.
bool IsStanza(const Element& element)
{
    const std::string_view name = element.Name;
    return (element.Namespace == "jabber:client" || element.Namespace.empty()) &&
           (name == "message" || name == "presence" || name == "iq");
}

std::string StreamHeader(const std::string& domain)
{
    std::string header = "<?xml version='1.0'?><stream:stream to='";
    AppendEscaped(header, domain);
    header += "' version='1.0' xml:lang='en' xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams'>";
    return header;
}

} // namespace

struct XmppClient::Connection
{
    ConnectSettings Settings;
    Post PostResult;
    std::string Bare;

    /// What waits to be told once the text before it is written: a send's report, or the end of the stream.
    struct Outgoing
    {
        /// Where the text of the stanzas queued before it ends in `PendingText`.
        size_t End = 0;
        SendDone Done;
        bool IsClose = false;
        bool Footer = false;
        int TimeoutMs = 0;
        std::function<void()> Closed;
    };
    /// A send to be told how it went, and where its text ends in the batch.
    struct SendReport
    {
        size_t End = 0;
        SendDone Done;
    };
    struct PendingIq
    {
        std::string Id;
        std::string To;
        SteadyClock::time_point Deadline;
        IqDone Done;
    };

    mutable std::mutex Mutex;
    StanzaSink Sink;
    LostHandler Lost;
    UncountedHandler Uncounted;
    TrafficTap Tap;
    /// The text of the stanzas queued, one after the other, which the thread takes whole into its batch: a burst
    /// of sends costs no allocation of its own.
    std::string PendingText;
    std::deque<Outgoing> Queue;
    std::vector<PendingIq> Pending;
    std::string FullJid;
    std::atomic<bool> IsConnected = false;
    std::atomic<bool> IsRunning = false;
    std::atomic<bool> IsResumed = false;
    /// Whether the thread writes nothing of the queue, since the server has not counted as much as may wait for it.
    bool IsHeldForCount = false;
    bool HasLoggedOverHeld = false;
    /// Whether the thread waits on the socket with nothing queued, so that what is queued next must wake it. While
    /// it is awake it looks at the queue before it waits again, and a burst of sends costs no signal at all.
    bool IsWaiting = false;
    /// Whether the sink made room since the thread last offered it a stanza that it had no room for.
    bool HasRoom = false;
    WakeSignal Wake;
    /// Where each stanza's text ends in `PendingText`, for stream management's count.
    std::vector<size_t> PendingEnds;
    /// What the thread writes next, kept for its room, and where its stanzas end in it.
    std::string Batch;
    std::vector<size_t> BatchEnds;

    /// What stream management counted of the stream, kept across this client's connections so that one that broke
    /// can be resumed. Only the connection's thread touches it, and one such thread runs at a time.
    struct Management
    {
        /// Whether the stream of this connection is managed.
        bool IsOn = false;
        /// The id under which the server keeps the stream for a resume; empty when it does not.
        std::string Id;
        /// The server's stanzas that the sink took or the reader dropped.
        uint32_t Handled = 0;
        /// The client's stanzas that the server counted.
        uint32_t Acked = 0;
        /// The text of the client's stanzas written whole and not yet counted by the server, one after the other,
        /// from `UnackedBegin` on, and the size of each.
        std::string Unacked;
        size_t UnackedBegin = 0;
        std::deque<size_t> UnackedSizes;
        bool IsAckAsked = false;
        /// Whether the server asked for the count, which goes out with the next write.
        bool MustAck = false;
        /// The client's stanzas written since the last request for the server's count, their bytes, and when the
        /// first of them was written: a request goes once they are many or large, or old at a write.
        uint32_t Unasked = 0;
        size_t UnaskedBytes = 0;
        SteadyClock::time_point UnaskedSince;
        /// Whether a request is due though nothing else is to be written: the server's count came, and what was
        /// written while it was asked for is already due.
        bool MustAsk = false;
    };
    /// A request for the server's count goes once this many of the client's stanzas, or their bytes, were written
    /// since the last one, or with a write once the first of them waited that long. Asked with every write, the
    /// server answered each with a write of its own, and the connection woke to read it; what the count does is let
    /// the client forget what it keeps for a resume, which these bound.
    static constexpr uint32_t kAskEvery = 16;
    static constexpr size_t kAskBytes = size_t{64} << 10;
    static constexpr std::chrono::seconds kAskAfter{1};
    Management Sm;
    std::jthread Thread;

    void Run(const std::stop_token& stop, const ConnectDone& done)
    {
        auto wire = std::make_unique<Wire>(Wake.Get(), &Tap, stop);
        try {
            Negotiate(*wire, false);
        } catch (const std::exception& error) {
            Finish(error.what());
            // A connect that was stopped is no one's any more: a later one, or none, took its place.
            if (!stop.stop_requested()) {
                const auto* fault = dynamic_cast<const Fault*>(&error);
                PostResult([done, kind = fault ? fault->Kind : ConnectFault::Stream,
                            message = std::string(error.what())] { done(kind, message); });
            }
            return;
        }
        IsConnected = true;
        PostResult([done] { done(ConnectFault::None, ""); });
        std::string reason = "the connection was closed";
        std::string condition;
        bool isLost = false;
        while (true) {
            isLost = false;
            condition.clear();
            try {
                Serve(stop, *wire);
            } catch (const Stopped& stopped) {
                reason = stopped.what();
            } catch (const std::exception& error) {
                reason = error.what();
                isLost = !stop.stop_requested();
                if (const auto* streamError = dynamic_cast<const StreamError*>(&error)) {
                    condition = streamError->Condition;
                    // The server ended the session on purpose, and a resume would only be refused.
                    Abandon(false);
                }
            }
            HandOnHeld(*wire);
            wire->Shutdown();
            if (!isLost || !TryResume(stop, wire, reason)) {
                break;
            }
        }
        Finish(reason);
        LostHandler lost;
        {
            const std::lock_guard lock(Mutex);
            lost = Lost;
        }
        if (isLost && lost) {
            PostResult([lost = std::move(lost), reason, condition] { lost(reason, condition); });
        }
    }

    /// Resumes a managed stream that broke, on a new connection: the server sends again what the sink had not
    /// taken, and the thread what the server had not counted, while the requests that wait go on waiting. False,
    /// with the reason, where the stream cannot be resumed or the resume failed: the connection then ends.
    bool TryResume(const std::stop_token& stop, std::unique_ptr<Wire>& wire, std::string& reason)
    {
        if (Sm.Id.empty()) {
            return false;
        }
        base::LogInfo("the chat's connection broke (" + reason + "); resuming its stream");
        // A try that breaks on the way (the line, a time-out, a server that went away for a moment) leaves the
        // server's session as it was, and the next may resume it; only the server's refusal ends the tries at once.
        std::string failure;
        for (int attempt = 0; attempt < kResumeTries; ++attempt) {
            if (attempt > 0 && !PauseUnlessStopped(stop, std::chrono::milliseconds(250 << attempt))) {
                reason = Stopped().what();
                return false;
            }
            auto next = std::make_unique<Wire>(Wake.Get(), &Tap, stop);
            try {
                Negotiate(*next, true);
            } catch (const Stopped& stopped) {
                reason = stopped.what();
                return false;
            } catch (const ResumeRefused& refused) {
                reason += std::string("; the stream could not be resumed: ") + refused.what();
                return false;
            } catch (const std::exception& error) {
                failure = error.what();
                base::LogInfo("a try to resume the chat's stream failed: " + failure);
                if (stop.stop_requested()) {
                    reason = Stopped().what();
                    return false;
                }
                continue;
            }
            wire = std::move(next);
            base::LogInfo("the chat's stream was resumed");
            return true;
        }
        reason += "; the stream could not be resumed: " + failure;
        return false;
    }

    /// Waits that long, or less where a stop comes; false then.
    static bool PauseUnlessStopped(const std::stop_token& stop, std::chrono::milliseconds wait)
    {
        const auto end = SteadyClock::now() + wait;
        while (SteadyClock::now() < end) {
            if (stop.stop_requested()) {
                return false;
            }
            std::this_thread::sleep_for(
                std::min<SteadyClock::duration>(std::chrono::milliseconds(20), end - SteadyClock::now()));
        }
        return !stop.stop_requested();
    }

    /// Gives up the managed stream's session, which the server no longer keeps: what it had not counted goes to the
    /// handler, for the chat to send again on a fresh session or to tell as maybe lost.
    void Abandon(bool isExact)
    {
        if (!Sm.UnackedSizes.empty()) {
            UncountedHandler uncounted;
            {
                const std::lock_guard lock(Mutex);
                uncounted = Uncounted;
            }
            if (uncounted) {
                PostResult([uncounted = std::move(uncounted), stanzas = UncountedStanzas(), isExact]() mutable {
                    uncounted(std::move(stanzas), isExact);
                });
            }
        }
        Sm = {};
    }

    /// The stanzas of the client's that the server has not counted, read back from their text.
    std::vector<Element> UncountedStanzas() const
    {
        StanzaParser parser;
        std::vector<StanzaParser::Event> events;
        parser.Feed("<stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams'>", events);
        size_t at = Sm.UnackedBegin;
        for (const size_t size : Sm.UnackedSizes) {
            if (!parser.Feed(std::string_view(Sm.Unacked).substr(at, size), events)) {
                break;
            }
            at += size;
        }
        std::vector<Element> stanzas;
        for (StanzaParser::Event& event : events) {
            if (event.Type == StanzaParser::Event::Kind::Element) {
                stanzas.push_back(std::move(event.Top));
            } else if (event.Type == StanzaParser::Event::Kind::Dropped) {
                base::LogWarning("a stanza that the chat server had not counted is too costly to read back: " +
                                 base::LoggedText(event.Top.Name) + ", id " +
                                 base::LoggedText(event.Top.Attribute("id")));
            }
        }
        return stanzas;
    }

    void Negotiate(Wire& wire, bool mustResume)
    {
        const auto deadline = SteadyClock::now() + std::chrono::seconds(std::max(Settings.ConnectTimeoutSeconds, 1));
        wire.Open(Settings, deadline);
        Element features = OpenStream(wire, deadline);
        if (!features.Child("starttls", kTls)) {
            throw Fault(ConnectFault::Stream, "the server offers no TLS");
        }
        wire.Write("<starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>");
        const Element proceed = wire.NextElement(deadline);
        if (!proceed.Is("proceed", kTls)) {
            throw Fault(ConnectFault::Stream, "the server refused TLS");
        }
        wire.StartTls(Settings, deadline);
        wire.RestartStream();
        features = OpenStream(wire, deadline);
        Authenticate(wire, features, deadline);
        wire.RestartStream();
        features = OpenStream(wire, deadline);
        if (Resume(wire, features, deadline, mustResume)) {
            IsResumed = true;
            return;
        }
        IsResumed = false;
        Bind(wire, features, deadline);
        EnableManagement(wire, features, deadline);
    }

    /// Resumes the stream before, when it was kept for a resume and the server offers it. False where it starts a
    /// fresh one instead; where it `mustResume`, that is a fault.
    bool Resume(Wire& wire, const Element& features, SteadyClock::time_point deadline, bool mustResume)
    {
        Sm.IsOn = false;
        if (Sm.Id.empty() || !features.Child("sm", kStreamManagement)) {
            if (mustResume) {
                throw ResumeRefused("the server offers no resume");
            }
            Abandon(false);
            return false;
        }
        wire.Write(ResumeXml(Sm.Handled, Sm.Id));
        while (true) {
            Element answer = wire.NextElement(deadline);
            const ManagementElement read = ReadManagement(answer);
            if (read.Type == ManagementElement::Kind::Resumed) {
                const std::optional<uint32_t> count =
                    read.Handled ? NewlyCounted(Sm.Acked, *read.Handled, Sm.UnackedSizes.size()) : std::nullopt;
                if (!count) {
                    // The two ends do not agree on what the server had: the session cannot go on.
                    const std::string fault = read.Handled ? CountFault(Sm.Acked, *read.Handled, Sm.UnackedSizes.size())
                                                           : "the server resumed the stream without its count";
                    Abandon(false);
                    throw ResumeRefused(fault);
                }
                Acknowledge(*read.Handled);
                Sm.IsOn = true;
                Sm.MustAck = false;
                Sm.IsAckAsked = false;
                Sm.MustAsk = false;
                Sm.Unasked = 0;
                Sm.UnaskedBytes = 0;
                // What the server had not counted goes again, before anything queued since.
                if (!Sm.UnackedSizes.empty()) {
                    size_t at = Sm.UnackedBegin;
                    for (const size_t size : Sm.UnackedSizes) {
                        wire.Write(std::string_view(Sm.Unacked).substr(at, size));
                        at += size;
                    }
                    wire.Write(AckRequestXml());
                    Sm.IsAckAsked = true;
                }
                return true;
            }
            if (read.Type == ManagementElement::Kind::Failed) {
                // Where the refusal says how many of the client's stanzas the server had, the rest it surely has
                // not; without it, or with a count that counts no stanzas sent, it may have any of them.
                const std::optional<uint32_t> count =
                    read.Handled ? NewlyCounted(Sm.Acked, *read.Handled, Sm.UnackedSizes.size()) : std::nullopt;
                if (count) {
                    Acknowledge(*read.Handled);
                } else if (read.Handled) {
                    base::LogWarning(CountFault(Sm.Acked, *read.Handled, Sm.UnackedSizes.size()));
                }
                const size_t left = Sm.UnackedSizes.size();
                Abandon(count.has_value());
                const std::string why = "the server could not resume the stream: " + read.Id;
                base::LogWarning("the chat server could not resume the stream (" + read.Id +
                                 "); a fresh one starts, and of the stanzas that it had not counted " +
                                 std::to_string(left) +
                                 (count ? " go to the chat again" : " may or may not have reached it"));
                if (mustResume) {
                    throw ResumeRefused(why);
                }
                return false;
            }
            Deliver(answer, true);
        }
    }

    /// Asks the server to count the stream's stanzas and keep the stream for a resume, where it offers that.
    void EnableManagement(Wire& wire, const Element& features, SteadyClock::time_point deadline)
    {
        Sm = {};
        if (!Settings.ResumesStream || !features.Child("sm", kStreamManagement)) {
            return;
        }
        wire.Write(EnableXml());
        while (true) {
            Element answer = wire.NextElement(deadline);
            const ManagementElement read = ReadManagement(answer);
            if (read.Type == ManagementElement::Kind::Enabled) {
                Sm.IsOn = true;
                Sm.Id = read.Id;
                return;
            }
            if (read.Type == ManagementElement::Kind::Failed) {
                base::LogWarning("the chat server does not count the stream's stanzas: " + read.Id);
                return;
            }
            Deliver(answer, true);
        }
    }

    /// Forgets the client's stanzas that the server counted, up to its count `handled`; a count that counts no
    /// stanzas sent is a `CountError`, and forgets nothing.
    void Acknowledge(uint32_t handled)
    {
        const std::optional<uint32_t> counted = NewlyCounted(Sm.Acked, handled, Sm.UnackedSizes.size());
        if (!counted) {
            throw CountError(CountFault(Sm.Acked, handled, Sm.UnackedSizes.size()));
        }
        size_t bytes = 0;
        for (uint32_t i = 0; i < *counted; ++i) {
            bytes += Sm.UnackedSizes.front();
            Sm.UnackedSizes.pop_front();
        }
        // The text that the server counted goes once it is half of what is kept, so that each byte moves at most once.
        Sm.UnackedBegin += bytes;
        if (Sm.UnackedBegin * 2 >= Sm.Unacked.size()) {
            Sm.Unacked.erase(0, Sm.UnackedBegin);
            Sm.UnackedBegin = 0;
        }
        Sm.Acked = handled;
    }

    /// Counts an element of the server's that the sink took or the reader dropped, if it was a stanza.
    void CountHandled(bool isStanza)
    {
        if (Sm.IsOn && isStanza) {
            ++Sm.Handled;
        }
    }

    /// An element of stream management on a managed stream. A count that counts no stanzas sent ends the session
    /// with a stream error, as the protocol asks: neither end can tell any more what the other has, and what the
    /// server had not counted goes to the chat as maybe lost, never dropped as if the server had it.
    void Manage(Wire& wire, const Element& element)
    {
        const ManagementElement read = ReadManagement(element);
        if (read.Type == ManagementElement::Kind::AckRequest) {
            Sm.MustAck = true;
        } else if (read.Type == ManagementElement::Kind::Ack) {
            std::string fault = "the chat server sent an ack without a count";
            try {
                if (read.Handled) {
                    Acknowledge(*read.Handled);
                    Sm.IsAckAsked = false;
                    Sm.MustAsk = IsCountDue(SteadyClock::now());
                    // What waited for the count may go now: the next flush sees how much.
                    const std::lock_guard lock(Mutex);
                    IsHeldForCount = false;
                    return;
                }
            } catch (const CountError& error) {
                fault = error.what();
            }
            try {
                wire.Write(CountErrorXml(Sm.Acked, read.Handled, Sm.UnackedSizes.size()));
            } catch (const std::exception&) {
                // The session ends either way.
            }
            Abandon(false);
            throw std::runtime_error(fault);
        }
    }

    /// Whether the client's stanzas written since the last request call for the server's count now.
    bool IsCountDue(SteadyClock::time_point now) const
    {
        return Sm.Unasked > 0 &&
               (Sm.Unasked >= kAskEvery || Sm.UnaskedBytes >= kAskBytes || now - Sm.UnaskedSince >= kAskAfter);
    }

    Element OpenStream(Wire& wire, SteadyClock::time_point deadline)
    {
        wire.Write(StreamHeader(Settings.Domain));
        const StanzaParser::Event start = wire.Next(deadline);
        if (start.Type != StanzaParser::Event::Kind::StreamStart || !start.Top.Is("stream", kStreams)) {
            throw Fault(ConnectFault::Stream, "the server did not open a stream");
        }
        Element features = wire.NextElement(deadline);
        if (!features.Is("features", kStreams)) {
            throw Fault(ConnectFault::Stream, "the server sent no stream features");
        }
        return features;
    }

    void Authenticate(Wire& wire, const Element& features, SteadyClock::time_point deadline)
    {
        const Element* mechanisms = features.Child("mechanisms", kSasl);
        const bool hasPlain = mechanisms && std::ranges::any_of(mechanisms->Children, [](const Element& mechanism) {
                                  return mechanism.Name == "mechanism" && mechanism.Text == "PLAIN";
                              });
        if (!hasPlain) {
            throw Fault(ConnectFault::Auth, "the server offers no password log-in");
        }
        std::string credentials;
        credentials += '\0';
        credentials += Settings.UserName;
        credentials += '\0';
        credentials += Settings.Password;
        const std::string encoded =
            ToBase64(ByteSpan(reinterpret_cast<const uint8_t*>(credentials.data()), credentials.size()));
        wire.Write("<auth xmlns='urn:ietf:params:xml:ns:xmpp-sasl' mechanism='PLAIN'>" + encoded + "</auth>");
        const Element answer = wire.NextElement(deadline);
        if (answer.Is("failure", kSasl)) {
            const std::string condition = answer.Children.empty() ? "not-authorized" : answer.Children.front().Name;
            throw Fault(ConnectFault::Auth, "the server refused the log-in: " + condition);
        }
        if (!answer.Is("success", kSasl)) {
            throw Fault(ConnectFault::Stream, "the server answered the log-in with " + answer.Name);
        }
    }

    void Bind(Wire& wire, const Element& features, SteadyClock::time_point deadline)
    {
        if (!features.Child("bind", kBind)) {
            throw Fault(ConnectFault::Stream, "the server offers no resource binding");
        }
        Element bind("iq", "jabber:client");
        bind.SetAttribute("type", "set").SetAttribute("id", NewId());
        bind.Add("bind", std::string(kBind)).AddText("resource", Settings.Resource);
        wire.Write(bind.ToXml());
        const Element bound = AnswerTo(wire, bind.Attribute("id"), deadline);
        const Element* jid = bound.Child("bind", kBind) ? bound.Child("bind", kBind)->Child("jid") : nullptr;
        if (bound.Attribute("type") != "result" || !jid) {
            throw Fault(ConnectFault::Stream, "the server refused to bind the resource");
        }
        {
            const std::lock_guard lock(Mutex);
            FullJid = jid->Text;
        }
        if (features.Child("session", kSession)) {
            Element session("iq", "jabber:client");
            session.SetAttribute("type", "set").SetAttribute("id", NewId());
            session.Add("session", std::string(kSession));
            wire.Write(session.ToXml());
            if (AnswerTo(wire, session.Attribute("id"), deadline).Attribute("type") != "result") {
                throw Fault(ConnectFault::Stream, "the server refused the session");
            }
        }
    }

    Element AnswerTo(Wire& wire, const std::string& id, SteadyClock::time_point deadline)
    {
        while (true) {
            Element element = wire.NextElement(deadline);
            if (element.Name == "iq" && element.Attribute("id") == id) {
                return element;
            }
            Deliver(element, true);
        }
    }

    void Serve(const std::stop_token& stop, Wire& wire)
    {
        // Where the sink has no room for a stanza, the thread reads no more from the socket until it has: the
        // server holds what follows, and TCP paces it. The stanza and those read with it wait where they lie. The
        // time that the waits for answers spend so is not theirs: the answers may wait in the socket meanwhile.
        std::optional<SteadyClock::time_point> heldSince;
        while (true) {
            // Only a raised signal needs clearing; one raised after this is seen by the next poll.
            if (wire.TakeWoken()) {
                Wake.Clear();
            }
            // A stop raises the signal once it is asked for, so after the clear it is seen here or by the poll.
            if (stop.stop_requested()) {
                return;
            }
            // In a new handshake TLS reads the server's part before it writes on, and a write that meets a stanza
            // meanwhile ends the connection: what is queued waits until the reads have carried the handshake through.
            const bool isInHandshake = wire.IsInHandshake();
            if (!isInHandshake && !Flush(wire)) {
                return;
            }
            if (!heldSince) {
                ExpireWaits();
            }
            bool isHeld = false;
            if (wire.HasEvents()) {
                // The sink as it stands serves all the stanzas of one read.
                StanzaSink sink;
                {
                    const std::lock_guard lock(Mutex);
                    sink = Sink;
                    HasRoom = false;
                }
                isHeld = !wire.TakeEvents([&](StanzaParser::Event& event) { return Handle(wire, event, sink); });
            }
            if (isHeld && !heldSince) {
                heldSince = SteadyClock::now();
            } else if (!isHeld && heldSince) {
                PostponeWaits(SteadyClock::now() - *heldSince);
                heldSince.reset();
            }
            wire.ThrowIfBroken();
            // With nothing to write, or nothing that may be written yet, the thread sleeps until the server sends, a
            // send or a stop wakes it, or the first request that waits for its answer runs out of time; an idle
            // connection costs no wake at all. A thread that holds a stanza sleeps until the sink has room for it.
            int waitMs = 0;
            {
                const std::lock_guard lock(Mutex);
                const bool hasNothingToWrite =
                    isInHandshake ||
                    ((IsHeldForCount || (PendingText.empty() && Queue.empty())) && !Sm.MustAck && !Sm.MustAsk);
                if (isHeld && HasRoom) {
                    waitMs = 0;
                } else if (hasNothingToWrite) {
                    IsWaiting = true;
                    waitMs = isHeld ? -1 : UntilFirstDeadlineMs();
                }
            }
            if (isHeld) {
                if (waitMs != 0) {
                    wire.AwaitWake(waitMs);
                }
                const std::lock_guard lock(Mutex);
                IsWaiting = false;
                continue;
            }
            const std::string_view bytes = wire.Read(waitMs);
            {
                const std::lock_guard lock(Mutex);
                IsWaiting = false;
            }
            wire.Parse(bytes);
        }
    }

    /// Once the connection ends, the stanzas that it read and still holds go to the sink all the same: the server
    /// counts them as delivered, and they are few, what one read of the socket held.
    void HandOnHeld(Wire& wire)
    {
        StanzaSink sink;
        {
            const std::lock_guard lock(Mutex);
            sink = Sink;
        }
        try {
            wire.TakeEvents([&](StanzaParser::Event& event) {
                if (event.Type == StanzaParser::Event::Kind::Element && !event.Top.Is("error", kStreams) &&
                    event.Top.Namespace != kStreamManagement) {
                    Answer(event.Top);
                    const bool isStanza = IsStanza(event.Top);
                    Deliver(event.Top, sink, true);
                    CountHandled(isStanza);
                }
                return true;
            });
        } catch (const std::exception& error) {
            base::LogWarning(std::string("the chat's stanzas that waited for room were lost: ") + error.what());
        }
    }

    /// Moves the deadline of every request that waits for an answer on by the time that the thread held a stanza.
    void PostponeWaits(SteadyClock::duration held)
    {
        const std::lock_guard lock(Mutex);
        for (PendingIq& pending : Pending) {
            pending.Deadline += held;
        }
    }

    /// How long until the first request that waits for an answer runs out of time, rounded up; -1 when none waits.
    /// The caller holds the lock.
    int UntilFirstDeadlineMs() const
    {
        if (Pending.empty()) {
            return -1;
        }
        const SteadyClock::time_point first =
            std::ranges::min(Pending, std::less{}, [](const PendingIq& pending) { return pending.Deadline; }).Deadline;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(first - SteadyClock::now()).count();
        return static_cast<int>(std::clamp<int64_t>(left, 0, std::numeric_limits<int>::max()));
    }

    /// Queues a report or a close behind the text queued so far, and wakes the thread if it waits; the caller holds
    /// the lock.
    void Enqueue(Outgoing outgoing)
    {
        outgoing.End = PendingText.size();
        Queue.push_back(std::move(outgoing));
        WakeIfWaiting();
    }

    /// Whether a stanza of that size finds no room behind the sends that wait for the server's count; the caller
    /// holds the lock.
    bool IsOverHeld(size_t bytes) const { return IsHeldForCount && PendingText.size() + bytes > kUncountedBytes; }

    /// Where the queued text ends that may go now, while the server has not counted what went before: all of it on
    /// a stream that is not managed, else as many whole stanzas as keep what waits for the count within its bounds,
    /// and at least one where nothing waits. The caller holds the lock.
    size_t CountedRoom() const
    {
        if (!Sm.IsOn) {
            return PendingText.size();
        }
        const size_t count = Sm.UnackedSizes.size();
        const size_t bytes = Sm.Unacked.size() - Sm.UnackedBegin;
        if (count + PendingEnds.size() <= kUncountedLimit && bytes + PendingText.size() <= kUncountedBytes) {
            return PendingText.size();
        }
        size_t taken = 0;
        while (taken < PendingEnds.size() && count + taken < kUncountedLimit &&
               (bytes + PendingEnds[taken] <= kUncountedBytes || (count == 0 && taken == 0))) {
            ++taken;
        }
        return taken == 0 ? 0 : PendingEnds[taken - 1];
    }

    /// Logs the first send that found no room since the thread last held nothing; the caller holds the lock.
    void LogOverHeld()
    {
        if (!std::exchange(HasLoggedOverHeld, true)) {
            base::LogWarning("the chat server has counted none of the last " + std::to_string(kUncountedLimit) +
                             " stanzas or " + std::to_string(kUncountedBytes) +
                             " bytes sent, and as many wait: the next sends fail until it counts");
        }
    }

    void WakeIfWaiting()
    {
        if (std::exchange(IsWaiting, false)) {
            Wake.Raise();
        }
    }

    /// Writes what is queued, all the text up to a close in one write. False after a close.
    bool Flush(Wire& wire)
    {
        // Room for a burst of some thousand messages is kept, so that the next burst does not grow it again.
        constexpr size_t kKeptBytes = size_t{1} << 20;
        // The batch and the queue's text trade their room each time, so neither grows afresh for a burst.
        std::string& batch = Batch;
        batch.clear();
        std::vector<size_t>& ends = BatchEnds;
        ends.clear();
        std::vector<SendReport> done;
        std::optional<Outgoing> close;
        {
            const std::lock_guard lock(Mutex);
            if (PendingText.empty() && Queue.empty() && !Sm.MustAck && !Sm.MustAsk) {
                return true;
            }
            // What the server has not counted is kept until it does, so what goes out waits while as much waits for
            // its count: only the stanzas that fit go, a first one always, the others once the server counts. A
            // close goes with all that was queued before it, whatever the server counted.
            const size_t cut = std::ranges::any_of(Queue, &Outgoing::IsClose) ? PendingText.size() : CountedRoom();
            IsHeldForCount = cut < PendingText.size();
            HasLoggedOverHeld = HasLoggedOverHeld && IsHeldForCount;
            const bool mustAsk = Sm.IsOn && !Sm.IsAckAsked && (IsHeldForCount || Sm.MustAsk);
            if (cut == 0 && Queue.empty() && !Sm.MustAck && !mustAsk) {
                return true;
            }
            while (!Queue.empty() && !close && Queue.front().End <= cut) {
                Outgoing& next = Queue.front();
                if (next.IsClose) {
                    close = std::move(next);
                } else if (next.Done) {
                    done.push_back({.End = next.End, .Done = std::move(next.Done)});
                }
                Queue.pop_front();
            }
            const size_t end = close ? close->End : cut;
            if (end == PendingText.size()) {
                batch.swap(PendingText);
                ends.swap(PendingEnds);
            } else if (end > 0) {
                // What was queued after the close is never written: the close fails it. What did not fit waits.
                batch.assign(PendingText, 0, end);
                PendingText.erase(0, end);
                for (Outgoing& later : Queue) {
                    later.End -= end;
                }
                const auto later = std::ranges::upper_bound(PendingEnds, end);
                ends.assign(PendingEnds.begin(), later);
                PendingEnds.erase(PendingEnds.begin(), later);
                for (size_t& laterEnd : PendingEnds) {
                    laterEnd -= end;
                }
            }
        }
        if (Sm.IsOn) {
            // The count that the server asked for, and a request for its own count once one is due, go with the
            // batch's stanzas, in the same write.
            if (Sm.MustAck) {
                batch += AckXml(Sm.Handled);
                Sm.MustAck = false;
            }
            const SteadyClock::time_point now = SteadyClock::now();
            if (!ends.empty()) {
                if (Sm.Unasked == 0) {
                    Sm.UnaskedSince = now;
                }
                Sm.Unasked += static_cast<uint32_t>(ends.size());
                Sm.UnaskedBytes += ends.back();
            }
            Sm.MustAsk = false;
            if (!Sm.IsAckAsked && (IsCountDue(now) || IsHeldForCount)) {
                batch += AckRequestXml();
                Sm.IsAckAsked = true;
                Sm.Unasked = 0;
                Sm.UnaskedBytes = 0;
            }
        }
        std::string error;
        size_t written = batch.size();
        if (!batch.empty()) {
            try {
                wire.Write(batch);
            } catch (const WriteFailure& failure) {
                error = failure.what();
                written = failure.Written;
            }
        }
        KeepUnacked(batch, ends, written);
        ReportSends(done, error, written);
        if (!error.empty()) {
            throw std::runtime_error(error);
        }
        if (close) {
            CloseStream(wire, *close);
            return false;
        }
        if (batch.capacity() > kKeptBytes) {
            std::string().swap(batch);
        }
        return true;
    }

    /// Keeps the text of each stanza of the batch that went out whole, `written` bytes of it, until the server counts
    /// it: a resume sends it again where the server had not.
    void KeepUnacked(const std::string& batch, const std::vector<size_t>& ends, size_t written)
    {
        if (!Sm.IsOn) {
            return;
        }
        size_t begin = 0;
        for (const size_t end : ends) {
            if (end > written) {
                break;
            }
            Sm.UnackedSizes.push_back(end - begin);
            begin = end;
        }
        Sm.Unacked.append(batch, 0, begin);
    }

    /// Tells each send of a batch how it went: written whole by a write that went through; written whole, or maybe,
    /// by a write that broke off, so that the server may or may not have read it; or never written whole.
    void ReportSends(std::vector<SendReport>& sends, const std::string& error, size_t written)
    {
        if (sends.empty()) {
            return;
        }
        PostResult([sends = std::move(sends), error, written] {
            for (const SendReport& send : sends) {
                if (error.empty()) {
                    send.Done(SendFate::Written, "");
                } else {
                    send.Done(send.End <= written ? SendFate::Unknown : SendFate::NotSent, error);
                }
            }
        });
    }

    void CloseStream(Wire& wire, const Outgoing& close)
    {
        try {
            // The server ends a session whose stream is closed, and keeps nothing of it for a resume.
            Sm = {};
            if (close.Footer) {
                wire.Write("</stream:stream>");
                const auto deadline = SteadyClock::now() + std::chrono::milliseconds(close.TimeoutMs);
                // What comes before the server's end, and what waited for room, still reaches the sink.
                while (SteadyClock::now() < deadline) {
                    StanzaParser::Event event = wire.Next(deadline);
                    if (event.Type == StanzaParser::Event::Kind::StreamEnd) {
                        break;
                    }
                    if (event.Type == StanzaParser::Event::Kind::Element && !event.Top.Is("error", kStreams)) {
                        Answer(event.Top);
                        Deliver(event.Top, true);
                    }
                }
            }
        } catch (const std::exception&) {
            // The server may close first, or not answer at all: either ends the stream.
        }
        // What was read and is not handed on yet, as when the time above ran out among held stanzas, goes before the
        // close is told.
        HandOnHeld(wire);
        if (close.Closed) {
            PostResult(close.Closed);
        }
    }

    /// False when the sink had no room for the stanza, which then waits for it.
    bool Handle(Wire& wire, StanzaParser::Event& event, const StanzaSink& sink)
    {
        if (event.Type == StanzaParser::Event::Kind::StreamEnd) {
            // A server that ends the stream ends the session too, which no resume brings back.
            Abandon(false);
            throw std::runtime_error("the server ended the stream");
        }
        if (event.Type == StanzaParser::Event::Kind::Dropped) {
            CountHandled(IsStanza(event.Top));
            Dropped(event.Top, event.Cost);
            return true;
        }
        if (event.Type != StanzaParser::Event::Kind::Element) {
            return true;
        }
        if (event.Top.Is("error", kStreams)) {
            throw StreamError(event.Top.Children.empty() ? "undefined-condition" : event.Top.Children[0].Name);
        }
        if (Sm.IsOn && event.Top.Namespace == kStreamManagement) {
            Manage(wire, event.Top);
            return true;
        }
        // The wait that the stanza answers ends once, at the first offer: a stanza offered again finds it gone.
        Answer(event.Top);
        const bool isStanza = IsStanza(event.Top);
        if (!Deliver(event.Top, sink, false)) {
            return false;
        }
        // Counted once it is the sink's: a stanza that waits for room is the server's to send again.
        CountHandled(isStanza);
        // What the sink did not keep is read over by the next stanzas.
        wire.Recycle(std::move(event.Top));
        return true;
    }

    bool IsFromAddressee(const Element& answer, const std::string& to) const
    {
        // The server answers under no address, its own or the account's; anyone else under exactly the address that
        // the request went to. Compared bare, a room's occupant would answer for the room, and one session of a
        // player for another.
        const std::string& from = answer.Attribute("from");
        // Compared as the protocol compares addresses: the server writes them in its own spelling.
        return from.empty() || SameAddress(from, Settings.Domain) || SameBare(from, Bare) ||
               (!to.empty() && SameAddress(from, to));
    }

    void Answer(const Element& stanza)
    {
        if (IqDone done = TakeWaitFor(stanza)) {
            PostResult([done = std::move(done), stanza] { done(stanza, ""); });
        }
    }

    /// The wait of the request that the stanza answers, which it ends; none when it answers none.
    IqDone TakeWaitFor(const Element& stanza)
    {
        if (std::string_view(stanza.Name) != "iq") {
            return {};
        }
        const std::string& type = stanza.Attribute("type");
        if (type != "result" && type != "error") {
            return {};
        }
        const std::lock_guard lock(Mutex);
        const auto found = std::ranges::find_if(Pending, [&](const PendingIq& pending) {
            return pending.Id == stanza.Attribute("id") && IsFromAddressee(stanza, pending.To);
        });
        if (found == Pending.end()) {
            return {};
        }
        IqDone done = std::move(found->Done);
        Pending.erase(found);
        return done;
    }

    /// A stanza that the reader dropped, since it would take more memory than a stanza may: the log tells of it, and
    /// a request that it answers fails at once rather than when its time is up.
    void Dropped(const Element& stanza, size_t cost)
    {
        base::LogWarning("dropped a stanza of the chat server that would take more than " + std::to_string(cost) +
                         " bytes of memory: " + base::LoggedText(stanza.Name) + " from " +
                         base::LoggedText(stanza.Attribute("from")) + ", id " +
                         base::LoggedText(stanza.Attribute("id")));
        if (IqDone done = TakeWaitFor(stanza)) {
            PostResult([done = std::move(done)] { done(std::nullopt, std::string(kTooCostly)); });
        }
    }

    /// Hands a stanza to the sink, which must take it.
    void Deliver(Element& stanza, bool mustTake)
    {
        StanzaSink sink;
        {
            const std::lock_guard lock(Mutex);
            sink = Sink;
        }
        Deliver(stanza, sink, mustTake);
    }

    /// False when the sink has no room for the stanza and may leave it; what is not a presence, a message or an IQ
    /// is the connection's own, and no sink's.
    static bool Deliver(Element& stanza, const StanzaSink& sink, bool mustTake)
    {
        const std::string_view name = stanza.Name;
        if (sink && (name == "message" || name == "presence" || name == "iq")) {
            return sink(std::move(stanza), mustTake);
        }
        return true;
    }

    void ExpireWaits()
    {
        std::vector<IqDone> expired;
        {
            const std::lock_guard lock(Mutex);
            const auto now = SteadyClock::now();
            for (auto it = Pending.begin(); it != Pending.end();) {
                if (it->Deadline <= now) {
                    expired.push_back(std::move(it->Done));
                    it = Pending.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (IqDone& done : expired) {
            PostResult([done = std::move(done)] { done(std::nullopt, "no answer in time"); });
        }
    }

    /// Fails everything that waits, once the connection is gone.
    void Finish(const std::string& reason)
    {
        IsConnected = false;
        std::deque<Outgoing> queue;
        std::vector<PendingIq> pending;
        {
            const std::lock_guard lock(Mutex);
            PendingText.clear();
            PendingEnds.clear();
            IsHeldForCount = false;
            queue.swap(Queue);
            pending.swap(Pending);
            FullJid.clear();
        }
        for (Outgoing& outgoing : queue) {
            if (outgoing.Done) {
                PostResult([done = std::move(outgoing.Done), reason] { done(SendFate::NotSent, reason); });
            }
            if (outgoing.Closed) {
                PostResult(outgoing.Closed);
            }
        }
        for (PendingIq& wait : pending) {
            PostResult([done = std::move(wait.Done), reason] { done(std::nullopt, reason); });
        }
        IsRunning = false;
    }
};

XmppClient::XmppClient(ConnectSettings settings, Post post)
    : m_Settings(std::move(settings)),
      m_BareJid(m_Settings.UserName + "@" + m_Settings.Domain),
      m_Post(std::move(post)),
      m_Connection(std::make_shared<Connection>())
{
    m_Connection->Settings = m_Settings;
    m_Connection->PostResult = m_Post;
    m_Connection->Bare = m_BareJid;
}

XmppClient::~XmppClient()
{
    // Every wait of the thread ends at the stop, so the join is short, whatever the server does.
    if (m_Connection->Thread.joinable()) {
        m_Connection->Thread.request_stop();
        m_Connection->Wake.Raise();
        m_Connection->Thread.join();
    }
}

void XmppClient::SetStanzaSink(StanzaSink sink)
{
    const std::lock_guard lock(m_Connection->Mutex);
    m_Connection->Sink = std::move(sink);
}

void XmppClient::Resume()
{
    const std::lock_guard lock(m_Connection->Mutex);
    m_Connection->HasRoom = true;
    m_Connection->WakeIfWaiting();
}

void XmppClient::SetLostHandler(LostHandler lost)
{
    const std::lock_guard lock(m_Connection->Mutex);
    m_Connection->Lost = std::move(lost);
}

void XmppClient::SetUncountedHandler(UncountedHandler uncounted)
{
    const std::lock_guard lock(m_Connection->Mutex);
    m_Connection->Uncounted = std::move(uncounted);
}

bool XmppClient::IsResumed() const
{
    return m_Connection->IsResumed;
}

void XmppClient::SetTrafficTap(TrafficTap tap)
{
    // The thread reads the tap without the lock, so it is set only while no thread runs.
    if (!m_Connection->IsRunning) {
        m_Connection->Tap = std::move(tap);
    }
}

std::string XmppClient::FullJid() const
{
    const std::lock_guard lock(m_Connection->Mutex);
    return m_Connection->FullJid;
}

bool XmppClient::IsConnected() const
{
    return m_Connection->IsConnected;
}

void XmppClient::Connect(ConnectDone done, std::function<void()> ended)
{
    // The thread of the connection before is stopped, and the new one waits for its end before it begins: the
    // caller never waits for a thread that may be stuck on the network.
    Connection& connection = *m_Connection;
    std::jthread before = std::move(connection.Thread);
    if (before.joinable()) {
        before.request_stop();
        connection.Wake.Raise();
    }
    connection.IsRunning = true;
    connection.Thread =
        std::jthread([&connection, done = std::move(done), ended = std::move(ended), before = std::move(before),
                      timeout = m_Settings.ConnectTimeoutSeconds](const std::stop_token& stop) mutable {
            if (before.joinable()) {
                before.join();
            }
            // Told after all that the thread before posted, and after it handed on what it had read.
            if (ended) {
                connection.PostResult(std::move(ended));
            }
            // Only the connection's thread reads its settings, and the one before has ended.
            connection.Settings.ConnectTimeoutSeconds = timeout;
            connection.Wake.Clear();
            connection.IsRunning = true;
            connection.Run(stop, done);
        });
}

void XmppClient::Drop()
{
    // The next connect, or the end of the client, waits for the thread on its own thread.
    Connection& connection = *m_Connection;
    if (connection.Thread.joinable()) {
        connection.Thread.request_stop();
        connection.Wake.Raise();
    }
}

bool XmppClient::IsTooLarge(std::string_view xml) const
{
    return m_Settings.StanzaLimit > 0 && xml.size() > m_Settings.StanzaLimit;
}

Element XmppClient::Refusal(const Element& stanza, size_t bytes)
{
    constexpr std::string_view kStanzaErrors = "urn:ietf:params:xml:ns:xmpp-stanzas";
    Element refusal(stanza.Name, stanza.Namespace);
    refusal.SetAttribute("type", "error").SetAttribute("id", stanza.Attribute("id"));
    if (stanza.HasAttribute("to")) {
        refusal.SetAttribute("from", stanza.Attribute("to"));
    }
    Element& error = refusal.Add("error");
    error.SetAttribute("type", "modify").SetAttribute("bytes", std::to_string(bytes));
    error.Add("policy-violation", std::string(kStanzaErrors));
    error.AddText("text", std::string(kTooLarge), std::string(kStanzaErrors));
    return refusal;
}

void XmppClient::Send(Element stanza, SendDone done)
{
    const std::string xml = stanza.ToXml();
    if (IsTooLarge(xml)) {
        // Sent, it would end the stream, and whoever waits for an answer would wait for ever.
        // The refusal answers the game's own stanza, and the sink takes it whatever waits.
        Element refusal = Refusal(stanza, xml.size());
        try {
            m_Connection->Deliver(refusal, true);
        } catch (const std::exception& error) {
            base::LogWarning(std::string("the refusal of a stanza too long to send was lost: ") + error.what());
        }
    }
    SendXml(xml, std::move(done));
}

void XmppClient::SendXml(std::string_view xml, SendDone done)
{
    Connection& connection = *m_Connection;
    if (IsTooLarge(xml)) {
        if (done) {
            m_Post([done = std::move(done)] { done(SendFate::NotSent, std::string(kTooLarge)); });
        }
        return;
    }
    {
        const std::lock_guard lock(connection.Mutex);
        if (connection.IsRunning && connection.IsConnected && connection.IsOverHeld(xml.size())) {
            connection.LogOverHeld();
            if (done) {
                m_Post([done = std::move(done)] { done(SendFate::NotSent, std::string(kUncounted)); });
            }
            return;
        }
        if (connection.IsRunning && connection.IsConnected) {
            connection.PendingText.append(xml);
            connection.PendingEnds.push_back(connection.PendingText.size());
            if (done) {
                connection.Enqueue({.Done = std::move(done)});
            } else {
                connection.WakeIfWaiting();
            }
            return;
        }
    }
    if (done) {
        m_Post([done = std::move(done)] { done(SendFate::NotSent, "not connected"); });
    }
}

void XmppClient::SendIq(Element iq, IqDone done, int timeoutMs)
{
    Connection& connection = *m_Connection;
    if (iq.Attribute("id").empty()) {
        iq.SetAttribute("id", NewId());
    }
    std::string xml = iq.ToXml();
    if (IsTooLarge(xml)) {
        Element refusal = Refusal(iq, xml.size());
        try {
            Element delivered = refusal;
            connection.Deliver(delivered, true);
        } catch (const std::exception& error) {
            base::LogWarning(std::string("the refusal of a stanza too long to send was lost: ") + error.what());
        }
        m_Post([done = std::move(done), refusal = std::move(refusal)]() mutable { done(std::move(refusal), ""); });
        return;
    }
    {
        const std::lock_guard lock(connection.Mutex);
        if (connection.IsRunning && connection.IsConnected && connection.IsOverHeld(xml.size())) {
            connection.LogOverHeld();
            m_Post([done = std::move(done)] { done(std::nullopt, std::string(kUncounted)); });
            return;
        }
        if (connection.IsRunning && connection.IsConnected) {
            connection.Pending.push_back({.Id = iq.Attribute("id"),
                                          .To = iq.Attribute("to"),
                                          .Deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs),
                                          .Done = std::move(done)});
            connection.PendingText.append(xml);
            connection.PendingEnds.push_back(connection.PendingText.size());
            connection.WakeIfWaiting();
            return;
        }
    }
    m_Post([done = std::move(done)] { done(std::nullopt, "not connected"); });
}

void XmppClient::Close(bool footer, int timeoutMs, std::function<void()> done)
{
    Connection& connection = *m_Connection;
    {
        const std::lock_guard lock(connection.Mutex);
        if (connection.IsRunning) {
            connection.Queue.push_back({.End = connection.PendingText.size(),
                                        .IsClose = true,
                                        .Footer = footer,
                                        .TimeoutMs = timeoutMs,
                                        .Closed = std::move(done)});
            connection.Wake.Raise();
            return;
        }
    }
    if (done) {
        m_Post(std::move(done));
    }
}

std::string XmppClient::NewId()
{
    // Others see many ids (a room shows each group message's to all its occupants), and an id is what an answer or a
    // refusal names: each one's digits are drawn afresh, so that one seen tells nothing of the next, and a count
    // behind them keeps them unique. The secure source gives them for 64 ids at a time, each id's bytes used for that
    // id alone: a draw takes the library's locks and its check of the process id, a system call, and a message took
    // two of them (its record's id and its stanza's).
    static std::atomic<uint64_t> counter = 0;
    constexpr size_t kDrawn = 8;
    thread_local std::array<unsigned char, kDrawn * 64> reserve{};
    thread_local size_t used = reserve.size();
    static const int forgetInChild = pthread_atfork(nullptr, nullptr, [] { used = reserve.size(); });
    static_cast<void>(forgetInChild);
    if (used == reserve.size()) {
        if (RAND_bytes(reserve.data(), static_cast<int>(reserve.size())) != 1) {
            throw std::runtime_error("could not draw the random digits of a stanza id");
        }
        used = 0;
    }
    const std::span<const unsigned char, kDrawn> drawn(reserve.data() + used, kDrawn);
    used += kDrawn;
    constexpr std::string_view kHex = "0123456789abcdef";
    std::array<char, 24> digits; // NOLINT(cppcoreguidelines-pro-type-member-init): written before it is read
    const char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), ++counter).ptr;
    std::string id;
    id.reserve(drawn.size() * 2 + static_cast<size_t>(end - digits.data()));
    for (const unsigned char byte : drawn) {
        id += kHex[byte >> 4];
        id += kHex[byte & 0x0F];
    }
    id.append(digits.data(), static_cast<size_t>(end - digits.data()));
    return id;
}

} // namespace ZUB::Xmpp
