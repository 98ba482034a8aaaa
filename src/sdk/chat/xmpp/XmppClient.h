#pragma once

#include "sdk/chat/xmpp/XmlElement.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct addrinfo;

namespace ZUB::Xmpp {

/// Where and as whom a client connects.
struct ConnectSettings
{
    std::string UserName;
    std::string Domain;
    std::string Password;
    std::string Resource = "q7";
    std::string Host;
    int Port = 5222;
    int ConnectTimeoutSeconds = 10;
    /// PEM file of the authorities that the server's certificate must come from; empty for the system's.
    std::string AuthorityFile;
    /// The most bytes that a stanza may have, past which the server ends the stream; 0 for no limit.
    size_t StanzaLimit = 0;
    /// Whether the stream is managed where the server offers it, so that one that broke is resumed with nothing lost
    /// rather than ended; the server then keeps a session that went away for a while.
    bool ResumesStream = true;
};

/// Why a connect failed, for callers that tell the cases apart.
enum class ConnectFault
{
    None,
    Refused,     ///< No server took the connection, or it did not answer in time.
    Certificate, ///< The server's certificate does not validate for the domain.
    Auth,        ///< The server refused the user name or the password.
    Stream,      ///< Anything else the stream did wrong.
};

/// How a send went.
enum class SendFate
{
    Written, ///< Its text went out whole.
    NotSent, ///< Its text never went out whole, so the server cannot have read it.
    Unknown, ///< Its text went out whole, but the connection broke in the same write: the server may not have read it.
};

/// One client connection to an XMPP server: TCP, STARTTLS with a strict certificate check, SASL PLAIN, resource
/// binding, the session and stream management, by which a stream that broke is resumed on a new connection with
/// nothing lost either way; the requests that wait go on waiting meanwhile. It can connect again after a loss, with
/// the same settings, and resumes the stream before where the server still keeps it.
///
/// Any thread may call it. Its socket lives on a thread of its own, which hands every received stanza to the sink and
/// all raw traffic to the tap, both on that thread; the results of `Connect`, `Send`, `SendIq` and `Close` go through
/// the `Post` given at construction, which normally runs them on the main thread.
class XmppClient
{
public:
    using Post = std::function<void(std::function<void()>)>;
    /// Offers the stanza, which the sink moves away to keep it, and says true; what it leaves, the connection reads
    /// later stanzas into. A sink that has no room for it says false and leaves it whole: the connection then reads
    /// nothing more from the socket, and offers it again, with those read behind it, once `Resume` says that there
    /// is room. `mustTake` where the stanza cannot wait: the connection ends, or the client refuses its own stanza.
    /// A sink that throws ends the connection, with its error as the reason.
    using StanzaSink = std::function<bool(Element&& stanza, bool mustTake)>;
    /// "SEND" or "RECV", and the text as it crosses the socket (inside TLS).
    using TrafficTap = std::function<void(std::string_view event, std::string_view text)>;
    using ConnectDone = std::function<void(ConnectFault fault, const std::string& error)>;
    using SendDone = std::function<void(SendFate fate, const std::string& error)>;
    /// Why the stream of a connection that was up ended, when neither `Close` nor a new `Connect` ended it, and the
    /// condition of the server's stream error ("conflict" for a session that another of its account replaced); empty
    /// when the stream ended without one.
    using LostHandler = std::function<void(const std::string& reason, const std::string& streamError)>;
    /// The stanzas of a managed stream that its server no longer keeps (it refused the resume, ended the session or
    /// counted wrongly) and that it had not counted, in the order sent. `isExact` where the server said how many it
    /// had, so that it surely has none of these; else it may have had any of them.
    using UncountedHandler = std::function<void(std::vector<Element> stanzas, bool isExact)>;
    /// No answer when the wait ended without one; the error says why.
    using IqDone = std::function<void(std::optional<Element> answer, const std::string& error)>;

    /// Looks up a host's addresses as `getaddrinfo` does, with its arguments, its result and its list, which is freed
    /// with `freeaddrinfo`.
    using NameLookup = std::function<int(const char* host, const char* port, const addrinfo* hints, addrinfo** found)>;

    static constexpr int kDefaultIqTimeoutMs = 15000;
    /// What looks up a host that is no address: the system's `getaddrinfo` while empty, or a test's own. A connect
    /// takes it as it stands when it begins, and runs it on a thread of its own, which no stop can reach: the connect
    /// waits for it only as it waits for the server, until it is stopped or runs out of time.
    static inline NameLookup LookupHook;
    /// The standard text of the error with which a stanza longer than `ConnectSettings::StanzaLimit` is refused.
    static constexpr std::string_view kTooLarge = "MessageTooLarge";
    /// Why a request fails whose answer the reader dropped, since it would take more memory than a stanza may.
    static constexpr std::string_view kTooCostly = "the answer would take more memory than a stanza may";
    /// The most stanzas, and bytes of them, that a managed stream writes while the server has not counted them. At
    /// either, what is sent next waits until the server counts, and once as many bytes wait so, a send fails with
    /// `kUncounted`: a server that stops counting holds the game's sends, and the memory stays bounded.
    static constexpr size_t kUncountedLimit = 5000;
    static constexpr size_t kUncountedBytes = size_t{4} << 20;
    static constexpr std::string_view kUncounted = "the chat server has not counted what was sent before";
    /// How many times a stream that broke is tried to be resumed, while each try fails on the way rather than by
    /// the server's refusal.
    static constexpr int kResumeTries = 3;

    XmppClient(ConnectSettings settings, Post post);
    XmppClient(const XmppClient&) = delete;
    XmppClient& operator=(const XmppClient&) = delete;
    /// Drops the connection without a word to the server, and waits for its thread, which stops at once.
    ~XmppClient();

    void SetStanzaSink(StanzaSink sink);
    /// Tells the connection that the sink has room again, from any thread: it offers the stanza that waits and reads
    /// on.
    void Resume();
    /// Hears, through `Post`, of the end of a stream that was up: the server ended it, broke it or went away.
    void SetLostHandler(LostHandler lost);
    /// Hears, through `Post`, before the end or the connect that follows is told, of the stanzas that a server which
    /// no longer keeps the stream had not counted.
    void SetUncountedHandler(UncountedHandler uncounted);
    void SetTrafficTap(TrafficTap tap);

    const ConnectSettings& Settings() const { return m_Settings; }
    /// How long the next connect may take, from its start to the session; a connect under way keeps its own. For the
    /// thread that connects.
    void SetConnectTimeout(int seconds) { m_Settings.ConnectTimeoutSeconds = seconds; }
    /// User name, "@", domain.
    const std::string& BareJid() const { return m_BareJid; }
    /// The address that the server bound; empty before.
    std::string FullJid() const;
    bool IsConnected() const;
    /// Whether the last connect resumed the stream before, so that the server kept the session as it was (its rooms,
    /// its presence), rather than starting a fresh one.
    bool IsResumed() const;

    /// Opens the stream as far as the session. A connection that is still up is dropped first; its thread ends on its
    /// own, and a connect that is stopped so reports nothing. `ended` hears through `Post`, before the connect goes
    /// on, that the connection before has ended and handed all that it read to the sink.
    void Connect(ConnectDone done, std::function<void()> ended = {});
    /// Queues the stanza; `done` tells once it was written, or why not. A stanza longer than the limit is not sent:
    /// the sink gets its refusal at once, a stanza of type error with its id from its addressee, as the server would
    /// answer it, and `done` hears that it was not sent.
    void Send(Element stanza, SendDone done = {});
    /// The same for a stanza already written as XML text, one whole element in the stream's namespace; one longer
    /// than the limit is only told to `done` as not sent.
    void SendXml(std::string_view xml, SendDone done = {});
    /// Sends an IQ and waits for the result or error with its id, from the stanza's addressee, the account itself or
    /// the server. The answer reaches the sink as well. One longer than the limit is answered with its refusal.
    void SendIq(Element iq, IqDone done, int timeoutMs = kDefaultIqTimeoutMs);
    /// Ends the connection now without a word to the server, as a new `Connect` would: its thread stops at once, and
    /// what waited to be sent is told as not sent. The client can connect again.
    void Drop();
    /// Ends the stream, with its closing tag when `footer` is set, waiting at most `timeoutMs` for the server's.
    void Close(bool footer, int timeoutMs, std::function<void()> done = {});

    /// A fresh id, unique within the process, whose digits are drawn: no id tells anything of another.
    static std::string NewId();

private:
    struct Connection;

    bool IsTooLarge(std::string_view xml) const;
    /// The refusal of a stanza too long to send, as the server would write it.
    static Element Refusal(const Element& stanza, size_t bytes);

    ConnectSettings m_Settings;
    std::string m_BareJid;
    Post m_Post;
    std::shared_ptr<Connection> m_Connection;
};

} // namespace ZUB::Xmpp
