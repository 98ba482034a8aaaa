// Private messages from one player to another through the sandbox's real chat server, by the clock: the chat client
// sending to a second player on the client's own stream against two clients of a C++ XMPP library doing the same. Both
// sides log in as players of their own, cross the same server over STARTTLS with the certificate checked, send the
// same stanza (the chat client's, with the same payload text) and count only the messages whose body is that text;
// a message that does not arrive fails the benchmark.
//
// Apart from that, what the same messages cost in processor time, every thread of the process: the chat client and its
// second player against the library's two players. The server is a process of its own, so neither side counts it.

#include "base/files/Directory.h"
#include "base/files/File.h"
#include "sandbox/accounts/AccountService.h"
#include "sdk/chat/ChatClient.h"
#include "sdk/chat/PayloadHelper.h"
#include "sdk/device/Foundation.h"
#include "sdk/dispatch/ThreadManager.h"
#include "sdk/util/LogUtil.h"
#include "support/Ratio.h"
#include "support/sdk/ChatTest.h"

#include <gloox/client.h>
#include <gloox/connectionlistener.h>
#include <gloox/connectiontcpclient.h>
#include <gloox/message.h>
#include <gloox/messagehandler.h>
#include <gloox/tag.h>
#include <gloox/tlsdefault.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

namespace {

using namespace ZUB::Chat;
using ZUB::Xmpp::Element;

constexpr int kCount = 1000;
constexpr auto kArrival = std::chrono::minutes(1);
/// How long the yardstick's loop waits for its socket, in microseconds, before it looks whether it is to end. Its end
/// wakes it sooner (`LibraryPlayer::~LibraryPlayer`), so the slice is long: a loop that woke every 10 ms counted some
/// 25 us a wake on both players' threads, on both sides of the ratio, where the library's own loop wakes every 10 s.
constexpr int kReceiveSlice = 1000000;

/// The payload's text of every message; the server stores each of them, so it is short.
constexpr const char* kText = "ahoy";

std::string TokenOf(sandbox::Sandbox& box, int32_t character)
{
    return box.Get<sandbox::AccountService>().GrantCharacterToken(character);
}

/// Counts, from any thread, the messages that came with the awaited body.
class Arrivals
{
public:
    void Add()
    {
        const std::lock_guard lock(m_Mutex);
        if (++m_Count >= m_Target) {
            m_Changed.notify_all();
        }
    }

    size_t Count() const
    {
        const std::lock_guard lock(m_Mutex);
        return m_Count;
    }

    /// False when they had not all come after a minute.
    bool WaitFor(size_t count) const
    {
        std::unique_lock lock(m_Mutex);
        m_Target = count;
        const bool isThere = m_Changed.wait_for(lock, kArrival, [&] { return m_Count >= count; });
        m_Target = 0;
        return isThere;
    }

private:
    mutable std::mutex m_Mutex;
    mutable std::condition_variable m_Changed;
    size_t m_Count = 0;
    /// So that the arrivals before the last wake nobody.
    mutable size_t m_Target = 0;
};

/// The second player of the chat client's side, on the client's own XMPP stream.
class StreamReceiver
{
public:
    StreamReceiver(sandbox::Sandbox& box, int32_t character, std::string body) : m_Body(std::move(body))
    {
        auto& server = box.Get<sandbox::ChatService>();
        ZUB::Xmpp::ConnectSettings settings{.UserName = "gateway2|" + std::string(test::ChatTest::kGame) + "|" +
                                                        std::to_string(character),
                                            .Domain = sandbox::ChatService::Domain,
                                            .Password = TokenOf(box, character),
                                            .Host = "127.0.0.1",
                                            .Port = server.Port(),
                                            .AuthorityFile = server.AuthorityFile()};
        m_Client = std::make_unique<ZUB::Xmpp::XmppClient>(std::move(settings), [](std::function<void()> action) {
            ZUB::ThreadManager::RunInMainThread([action = std::move(action)] { action(); });
        });
        m_Client->SetStanzaSink([this](Element&& stanza, bool /*mustTake*/) {
            if (stanza.Name == "message" && stanza.ChildText("body") == m_Body) {
                Arrived.Add();
            }
            return true;
        });
    }

    std::string Jid() const { return m_Client->BareJid(); }
    /// Connects and says that it is available; false when that failed.
    bool IsConnected() const { return m_IsConnected; }

    void Connect()
    {
        m_Client->Connect([this](ZUB::Xmpp::ConnectFault fault, const std::string&) {
            m_IsConnected = fault == ZUB::Xmpp::ConnectFault::None;
            if (m_IsConnected) {
                m_Client->Send(Element("presence", "jabber:client"));
            }
        });
    }

    Arrivals Arrived;

private:
    std::string m_Body;
    std::unique_ptr<ZUB::Xmpp::XmppClient> m_Client;
    bool m_IsConnected = false;
};

/// A player on the yardstick's XMPP library, set up as its documentation advises: TLS required and the certificate
/// checked, no compression (the chat client has none), no log handler, and its blocking receive loop on a thread of
/// its own. Stanzas are sent from the calling thread, which the library allows. Its TLS offers no version above 1.2
/// and has no setting for one, so it runs TLS 1.2 where the chat client runs 1.3; both take the same cipher, AES-256
/// in GCM, from the server.
class LibraryPlayer final : public gloox::ConnectionListener, public gloox::MessageHandler
{
public:
    LibraryPlayer(sandbox::Sandbox& box, int32_t character, std::string body)
        : m_Body(std::move(body)),
          m_Jid(test::ChatTest::JidOf(character)),
          m_Client(gloox::JID(m_Jid + "/yardstick"), TokenOf(box, character))
    {
        auto& server = box.Get<sandbox::ChatService>();
        m_Client.setTls(gloox::TLSRequired);
        m_Client.setCompression(false);
        // The library's own set-up of TLS trusts only the system's authorities, whatever the client was given, so
        // the authority of the server's certificate is handed to TLS itself.
        auto* tls = new gloox::TLSDefault(&m_Client, sandbox::ChatService::Domain);
        tls->init();
        tls->setCACerts({server.AuthorityFile()});
        m_Client.setEncryptionImpl(tls);
        m_Client.registerConnectionListener(this);
        m_Client.registerMessageHandler(this);
        // The server answers on loopback; the certificate is still checked against the chat's domain.
        m_Client.setConnectionImpl(
            new gloox::ConnectionTCPClient(&m_Client, m_Client.logInstance(), "127.0.0.1", server.Port()));
    }

    LibraryPlayer(const LibraryPlayer&) = delete;
    LibraryPlayer& operator=(const LibraryPlayer&) = delete;
    ~LibraryPlayer() override
    {
        // The loop's own thread disconnects: the library's end of a session, from another thread while its loop
        // receives, cleaned its TLS up on both at once and crashed.
        m_Loop.request_stop();
        bool isConnected = false;
        {
            const std::lock_guard lock(m_Mutex);
            isConnected = m_IsConnected;
        }
        if (isConnected) {
            // The server's answer to a ping wakes the loop, which then sees the stop.
            auto* ping = new gloox::Tag("iq");
            ping->addAttribute("type", "get");
            ping->addAttribute("id", m_Client.getID());
            ping->addAttribute("to", sandbox::ChatService::Domain);
            new gloox::Tag(ping, "ping", "xmlns", "urn:xmpp:ping");
            m_Client.send(ping);
        }
        if (m_Loop.joinable()) {
            m_Loop.join();
        }
    }

    const std::string& Jid() const { return m_Jid; }

    /// Connects, with the presence that the library sends by itself; throws when that failed.
    void Connect()
    {
        m_Loop = std::jthread([this](const std::stop_token& stop) {
            if (!m_Client.connect(false)) {
                return;
            }
            while (!stop.stop_requested() && m_Client.recv(kReceiveSlice) == gloox::ConnNoError) {
            }
            m_Client.disconnect();
        });
        std::unique_lock lock(m_Mutex);
        if (!m_Changed.wait_for(lock, kArrival, [&] { return m_IsConnected || m_HasEnded; }) || !m_IsConnected) {
            throw std::runtime_error("the yardstick's client did not log in");
        }
    }

    /// The chat client's stanza, with the same attributes and children.
    void Send(const std::string& to)
    {
        auto* message = new gloox::Tag("message");
        message->addAttribute("type", "chat");
        message->addAttribute("bundle_id", ZUB::Foundation::BundleIdentifier());
        message->addAttribute("to", to);
        message->addAttribute("from", m_Jid);
        message->addAttribute(new gloox::Tag::Attribute("dbid", ""));
        message->addAttribute("id", m_Client.getID());
        new gloox::Tag(message, "body", m_Body);
        new gloox::Tag(message, "refer_message");
        new gloox::Tag(message, "refer_character_id");
        m_Client.send(message);
    }

    void onConnect() override { SetState(true, false); }
    void onDisconnect(gloox::ConnectionError) override { SetState(false, true); }
    bool onTLSConnect(const gloox::CertInfo& info) override { return info.status == gloox::CertOk; }

    void handleMessage(const gloox::Message& message, gloox::MessageSession*) override
    {
        if (message.body() == m_Body) {
            Arrived.Add();
        }
    }

    Arrivals Arrived;

private:
    void SetState(bool isConnected, bool hasEnded)
    {
        const std::lock_guard lock(m_Mutex);
        m_IsConnected = isConnected;
        m_HasEnded = hasEnded;
        m_Changed.notify_all();
    }

    std::string m_Body;
    std::string m_Jid;
    gloox::Client m_Client;
    std::jthread m_Loop;
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_IsConnected = false;
    bool m_HasEnded = false;
};

/// Prints how each player's stream is encrypted, as the server's log tells it: a reader of the figures needs both
/// sides' TLS, which neither library reports alike.
void PrintTheStreams(const std::string& serverLog)
{
    std::map<std::string, std::string> encryption;
    std::istringstream lines(base::File::TryReadText(serverLog).value_or(""));
    for (std::string line; std::getline(lines, line);) {
        // "<time> <session>\tinfo\tStream encrypted (<how>)", then "<time> <session>\tinfo\tAuthenticated as <jid>".
        const size_t tab = line.find('\t');
        const size_t sessionStart = line.rfind(' ', tab) + 1;
        if (tab == std::string::npos || sessionStart == 0) {
            continue;
        }
        const std::string session = line.substr(sessionStart, tab - sessionStart);
        constexpr std::string_view kEncrypted = "Stream encrypted (";
        constexpr std::string_view kAuthenticated = "Authenticated as ";
        if (const size_t at = line.find(kEncrypted); at != std::string::npos) {
            const size_t from = at + kEncrypted.size();
            encryption[session] = line.substr(from, line.rfind(')') - from);
        } else if (const size_t as = line.find(kAuthenticated); as != std::string::npos) {
            std::fprintf(stderr, "chat_round_trip: %s over %s\n", line.substr(as + kAuthenticated.size()).c_str(),
                         encryption.contains(session) ? encryption[session].c_str() : "no TLS");
        }
    }
}

/// A game that only looks at its log-in: the benchmark times the chat, not what a handler keeps.
class QuietEvents final : public test::ChatEvents
{
public:
    void OnSendMessageComplete(const ChatMessage&) override {}
    void OnSessionUpdate(const std::vector<std::string>&) override {}
};

/// The sandbox with its chat server, the chat client logged in with a second player, and the yardstick's two players;
/// made once for the process.
class ChatUnderTest final : public test::ChatTest
{
public:
    static ChatUnderTest& Get()
    {
        // The sandbox's folder, which holds the server's archive of every message sent, goes at exit.
        ChatUnderTest* const chat = &bench::OneForTheProcess<ChatUnderTest>();
        static const std::string folder = chat->Box.DataFolder();
        static const int removal = std::atexit([] {
            try {
                base::Directory::Delete(folder);
            } catch (const std::exception&) {
                // The server may still write there; what it leaves is the temporary folder's.
            }
        });
        static_cast<void>(removal);
        return *chat;
    }

    void TestBody() override {}
    using test::ChatTest::TearDown;
    friend ChatUnderTest& bench::OneForTheProcess<ChatUnderTest>();

    /// The payload of every message, and the body that it makes.
    const base::Ptr<PayloadValueBase> Text = PayloadHelper::CreateTextPayloadValue(kText, {});
    const std::string Body = PayloadHelper::CreatePayload(Text, "")->ToJson();
    std::unique_ptr<StreamReceiver> Bob;
    std::unique_ptr<LibraryPlayer> Sender;
    std::unique_ptr<LibraryPlayer> Receiver;

private:
    ChatUnderTest()
    {
        if (!sandbox::ChatService::IsAvailable()) {
            throw std::runtime_error("the chat server is not installed");
        }
        SetUp();
        // The benchmark sends a thousand messages at once from each side, which is what the server's limit of a
        // player's rate is for: the four accounts are exempt, as a server exempts its own services.
        Server().Stop();
        Server().SetUnlimited({JidOf(7), JidOf(8), JidOf(9), JidOf(10)});
        Server().Start();
        ZUB::LogUtil::SetInternalLogEnable(false);
        Events = base::New<QuietEvents>();
        LogIn(7);
        Bob = std::make_unique<StreamReceiver>(Box, 8, Body);
        Bob->Connect();
        PumpChat([&] { return Bob->IsConnected(); });
        Sender = std::make_unique<LibraryPlayer>(Box, 9, Body);
        Receiver = std::make_unique<LibraryPlayer>(Box, 10, Body);
        Sender->Connect();
        Receiver->Connect();
        // The first message of each side shows that the stanza comes through whole, and that the second player's
        // presence has reached the server.
        Client->SendMessage(Bob->Jid(), MsgType::PeerToPeer, Text, "");
        Sender->Send(Receiver->Jid());
        if (!Bob->Arrived.WaitFor(1) || !Receiver->Arrived.WaitFor(1)) {
            throw std::runtime_error("the first message did not arrive with its text");
        }
        PrintTheStreams(Box.Get<sandbox::ChatService>().LogFile());
        Step(0);
    }
};

/// Why a burst failed: how many of its messages had come when the wait gave up. The benchmark can only tell that the
/// rest were late; whether they were lost or held up on the way, the server's archive and its receipt stamps tell.
std::string Late(size_t arrived)
{
    return std::to_string(arrived) + " of " + std::to_string(kCount) + " messages had arrived after a minute";
}

void SendMessages(benchmark::State& state)
{
    try {
        ChatUnderTest& chat = ChatUnderTest::Get();
        // The address is made once, as the library's side makes its own.
        const std::string to = chat.Bob->Jid();
        for (auto _ : state) {
            const size_t before = chat.Bob->Arrived.Count();
            for (int i = 0; i < kCount; ++i) {
                chat.Client->SendMessage(to, MsgType::PeerToPeer, chat.Text, "");
            }
            if (!chat.Bob->Arrived.WaitFor(before + kCount)) {
                state.SkipWithError(Late(chat.Bob->Arrived.Count() - before).c_str());
                break;
            }
            // The reports of the sends wait for the main thread.
            chat.Step(0);
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

void SendLibraryMessages(benchmark::State& state)
{
    try {
        ChatUnderTest& chat = ChatUnderTest::Get();
        const std::string to = chat.Receiver->Jid();
        for (auto _ : state) {
            const size_t before = chat.Receiver->Arrived.Count();
            for (int i = 0; i < kCount; ++i) {
                chat.Sender->Send(to);
            }
            if (!chat.Receiver->Arrived.WaitFor(before + kCount)) {
                state.SkipWithError(Late(chat.Receiver->Arrived.Count() - before).c_str());
                break;
            }
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

const bench::Ratio kChatRoundTrip("chat_round_trip", SendMessages, SendLibraryMessages, 1.0, bench::Ratio::Clock::Wall);
// The same work on both sides: the chat client takes less than a third of the processor time that the library, set up
// as its documentation advises, takes for the same messages.
const bench::Ratio kChatClientCost("chat_client_cost", SendMessages, SendLibraryMessages, 0.3);

} // namespace
