#include "sdk/chat/xmpp/XmppClient.h"
#include "base/files/TemporaryFolder.h"
#include "sandbox/Sandbox.h"
#include "sandbox/accounts/AccountService.h"
#include "sandbox/chat/ChatAuthority.h"
#include "sandbox/chat/ChatService.h"
#include "sdk/chat/xmpp/StanzaParser.h"
#include "support/base/BlockUntil.h"
#include "support/sdk/ChatTest.h"
#include "support/sdk/FakeChatServer.h"

#include <gtest/gtest.h>
#include <openssl/ssl.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace ZUB::Xmpp;
using sandbox::ChatService;

/// Runs what the clients post, on the test's thread, and keeps what they receive. The connection's thread fills it, so
/// what it received is read under its lock alone, as a copy.
class Mailbox
{
public:
    XmppClient::Post Poster()
    {
        return [this](std::function<void()> action) {
            const std::lock_guard lock(m_Mutex);
            m_Actions.push_back(std::move(action));
            ++m_Changes;
            m_Changed.notify_all();
        };
    }
    XmppClient::StanzaSink Sink()
    {
        return [this](const Element& stanza, bool /*mustTake*/) {
            const std::lock_guard lock(m_Mutex);
            m_Received.push_back(stanza);
            ++m_Changes;
            m_Changed.notify_all();
            return true;
        };
    }

    /// Runs the actions posted so far.
    void RunPosted()
    {
        for (std::unique_lock lock(m_Mutex); !m_Actions.empty(); lock.lock()) {
            std::function<void()> action = std::move(m_Actions.front());
            m_Actions.pop_front();
            lock.unlock();
            action();
        }
    }

    /// Runs posted actions until `condition` holds; false if it does not within the time that only a hang takes. The
    /// condition is asked outside the lock, so it may read `Received`.
    bool RunUntil(const std::function<bool()>& condition)
    {
        const auto limit = std::chrono::steady_clock::now() + test::kHangLimit;
        for (;;) {
            uint64_t seen = 0;
            RunPosted();
            {
                const std::lock_guard lock(m_Mutex);
                seen = m_Changes;
            }
            if (condition()) {
                return true;
            }
            if (std::chrono::steady_clock::now() > limit) {
                return false;
            }
            std::unique_lock lock(m_Mutex);
            m_Changed.wait_for(lock, std::chrono::milliseconds(20), [&] { return m_Changes != seen; });
        }
    }

    /// What arrived so far, in order.
    std::vector<Element> Received() const
    {
        const std::lock_guard lock(m_Mutex);
        return m_Received;
    }

private:
    mutable std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::deque<std::function<void()>> m_Actions;
    std::vector<Element> m_Received;
    uint64_t m_Changes = 0;
};

struct Outcome
{
    bool IsDone = false;
    ConnectFault Fault = ConnectFault::None;
    std::string Error;
};

/// Connects the client and runs what it posts until the connect has ended, or for as long as a hang is allowed. The
/// outcome is shared with the callback, which may still come after a connect that took too long.
Outcome ConnectAndWait(XmppClient& client, Mailbox& inbox)
{
    const auto outcome = std::make_shared<Outcome>();
    client.Connect([outcome](ConnectFault fault, const std::string& error) { *outcome = {true, fault, error}; });
    inbox.RunUntil([&] { return outcome->IsDone; });
    return *outcome;
}

class XmppClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const std::string missing = test::MissingChatServer(); !missing.empty()) {
            GTEST_SKIP() << missing;
        }
        Chat().Start();
    }

    ChatService& Chat() { return Box.Get<ChatService>(); }

    ConnectSettings SettingsFor(int32_t character)
    {
        return {.UserName = "gateway2|q7|" + std::to_string(character),
                .Domain = ChatService::Domain,
                .Password = Box.Get<sandbox::AccountService>().GrantCharacterToken(character),
                .Host = "127.0.0.1",
                .Port = Chat().Port(),
                .ConnectTimeoutSeconds = test::kChatConnectLimit,
                .AuthorityFile = Chat().AuthorityFile()};
    }

    Outcome Connect(XmppClient& client)
    {
        Outcome outcome = ConnectAndWait(client, Inbox);
        EXPECT_TRUE(outcome.IsDone);
        return outcome;
    }

    sandbox::Sandbox Box;
    Mailbox Inbox;
};

// A sink without room holds the connection: nothing more is read until `Resume`, what was read waits where it lies,
// and then everything comes in order. The wait for an answer that came meanwhile leaves the held time out, so an
// answer that waited in the socket behind a held stanza still ends its request, past the request's own time.
TEST_F(XmppClientTest, ASinkWithoutRoomHoldsTheConnectionUntilItResumes)
{
    XmppClient client(SettingsFor(21), Inbox.Poster());
    std::mutex mutex;
    bool hasRoom = true;
    std::vector<std::string> taken;
    client.SetStanzaSink([&](Element&& stanza, bool mustTake) {
        const std::lock_guard lock(mutex);
        if (!hasRoom && !mustTake) {
            return false;
        }
        taken.push_back(stanza.Name + " " + stanza.ChildText("body"));
        return true;
    });
    ASSERT_EQ(Connect(client).Error, "");
    {
        const std::lock_guard lock(mutex);
        hasRoom = false;
    }
    for (const char* body : {"one", "two", "three"}) {
        Element message("message", "jabber:client");
        message.SetAttribute("to", client.FullJid()).SetAttribute("type", "chat").AddText("body", body);
        client.Send(std::move(message));
    }
    // The messages come first, so the answer waits behind them, longer than its own time.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Element ping("iq", "jabber:client");
    ping.SetAttribute("type", "get").SetAttribute("to", ChatService::Domain).Add("ping", "urn:xmpp:ping");
    std::optional<std::string> answered;
    client.SendIq(
        std::move(ping),
        [&](std::optional<Element> answer, const std::string& error) {
            answered = answer ? answer->Attribute("type") : error;
        },
        500);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Inbox.RunUntil([] { return true; });
    EXPECT_FALSE(answered.has_value()) << *answered;
    {
        const std::lock_guard lock(mutex);
        EXPECT_TRUE(taken.empty()) << taken.front();
        hasRoom = true;
    }
    client.Resume();
    ASSERT_TRUE(Inbox.RunUntil([&] {
        const std::lock_guard lock(mutex);
        return answered.has_value() && taken.size() >= 4;
    }));
    EXPECT_EQ(*answered, "result");
    const std::lock_guard lock(mutex);
    EXPECT_EQ(std::vector<std::string>(taken.begin(), taken.begin() + 3),
              (std::vector<std::string>{"message one", "message two", "message three"}));
    EXPECT_EQ(taken[3], "iq ");
}

TEST_F(XmppClientTest, TwoClientsLogInOverTlsAndExchangeAMessage)
{
    std::string traffic;
    Mailbox bobInbox;
    XmppClient alice(SettingsFor(7), Inbox.Poster());
    XmppClient bob(SettingsFor(8), bobInbox.Poster());
    bob.SetStanzaSink(bobInbox.Sink());
    alice.SetTrafficTap([&traffic](std::string_view event, std::string_view text) {
        traffic += std::string(event) + ": " + std::string(text) + "\n";
    });

    ASSERT_EQ(Connect(alice).Error, "");
    Outcome bobOutcome;
    bob.Connect([&](ConnectFault fault, const std::string& error) { bobOutcome = {true, fault, error}; });
    ASSERT_TRUE(bobInbox.RunUntil([&] { return bobOutcome.IsDone; }));
    ASSERT_EQ(bobOutcome.Error, "");
    EXPECT_EQ(alice.FullJid(), "gateway2|q7|7@chat.q7.test/q7");
    // Messages to a bare address reach only resources that said they are available.
    std::string available = "unset";
    bob.Send(Element("presence", "jabber:client"), [&](SendFate, const std::string& error) { available = error; });
    ASSERT_TRUE(bobInbox.RunUntil([&] { return available != "unset"; }));

    Element message("message", "jabber:client");
    message.SetAttribute("to", bob.BareJid()).SetAttribute("type", "chat").SetAttribute("dbid", "forged");
    message.AddText("body", "ahoy <there> & \"all\"");
    std::string sent = "unset";
    alice.Send(message, [&](SendFate, const std::string& error) { sent = error; });
    ASSERT_TRUE(Inbox.RunUntil([&] { return sent != "unset"; }));
    EXPECT_EQ(sent, "");

    ASSERT_TRUE(bobInbox.RunUntil([&] {
        return std::ranges::any_of(bobInbox.Received(), [](const Element& stanza) { return stanza.Name == "message"; });
    }));
    const std::vector<Element> bobs = bobInbox.Received();
    const auto received = std::ranges::find(bobs, std::string("message"), &Element::Name);
    EXPECT_EQ(received->ChildText("body"), "ahoy <there> & \"all\"");
    EXPECT_EQ(received->Attribute("from"), "gateway2|q7|7@chat.q7.test/q7");
    // The server stamps its own storage id and time over whatever the sender wrote.
    EXPECT_NE(received->Attribute("dbid"), "forged");
    EXPECT_FALSE(received->Attribute("message_publish_time").empty());

    Element ping("iq", "jabber:client");
    ping.SetAttribute("type", "get").SetAttribute("to", ChatService::Domain);
    ping.Add("ping", "urn:xmpp:ping");
    std::optional<Element> pong;
    bool isAnswered = false;
    alice.SendIq(ping, [&](std::optional<Element> answer, const std::string&) {
        pong = std::move(answer);
        isAnswered = true;
    });
    ASSERT_TRUE(Inbox.RunUntil([&] { return isAnswered; }));
    ASSERT_TRUE(pong.has_value());
    EXPECT_EQ(pong->Attribute("type"), "result");

    bool isClosed = false;
    alice.Close(true, 2000, [&] { isClosed = true; });
    ASSERT_TRUE(Inbox.RunUntil([&] { return isClosed; }));
    EXPECT_NE(traffic.find("SEND: <starttls"), std::string::npos);
    EXPECT_NE(traffic.find("RECV: "), std::string::npos);
}

// A managed stream: the client asks the server for its count of the client's stanzas once sixteen were written since
// it last asked, or with a write once the first of them waited a second, not with each write, which cost the server a
// write and the connection a wake for each answer. What the server counts is every stanza, as the answers say.
// Sixteen writes show the first rule only where they take less than a second: on a slow machine (a busy one, or any
// under ThreadSanitizer) an earlier write may ask by the second rule, and the sixteenth then asks nothing, so its count
// would be waited for in vain. Such a burst proves nothing either way and is tried again on a new connection.
TEST_F(XmppClientTest, TheClientAsksForTheServersCountOncePerSixteenStanzasOrASecondNotWithEachWrite)
{
    std::mutex mutex;
    std::string sent;
    std::string received;
    // Whether the client asked for the server's count, and how often.
    const auto requests = [&] {
        const std::lock_guard lock(mutex);
        int found = 0;
        for (size_t at = sent.find("<r "); at != std::string::npos; at = sent.find("<r ", at + 1)) {
            ++found;
        }
        return found;
    };
    // Whether the server's answer counts that many of the client's stanzas.
    const auto isCounted = [&](int count) {
        const std::lock_guard lock(mutex);
        const std::string h = "h='" + std::to_string(count) + "'";
        for (size_t at = received.find("<a "); at != std::string::npos; at = received.find("<a ", at + 1)) {
            if (received.substr(at, received.find('>', at) - at).find(h) != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    // Each stanza in a write of its own: the next is sent once the one before was written.
    std::optional<XmppClient> alice;
    int stanzas = 0;
    const auto send = [&] {
        Element presence("presence", "jabber:client");
        presence.SetAttribute("id", "p" + std::to_string(++stanzas));
        bool isWritten = false;
        alice->Send(presence, [&](SendFate, const std::string&) { isWritten = true; });
        ASSERT_TRUE(Inbox.RunUntil([&] { return isWritten; }));
    };

    const test::HangDeadline deadline;
    for (int burst = 1;; ++burst) {
        alice.reset();
        {
            const std::lock_guard lock(mutex);
            sent.clear();
            received.clear();
        }
        stanzas = 0;
        alice.emplace(SettingsFor(7), Inbox.Poster());
        alice->SetTrafficTap([&](std::string_view event, std::string_view text) {
            const std::lock_guard lock(mutex);
            (event == "SEND" ? sent : received) += text;
        });
        ASSERT_EQ(Connect(*alice).Error, "");
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 15; ++i) {
            ASSERT_NO_FATAL_FAILURE(send());
        }
        if (std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) {
            break;
        }
        ASSERT_FALSE(deadline.HasPassed()) << "no burst of fifteen writes took less than a second in " << burst;
    }
    // Fifteen writes within a second ask nothing; the sixteenth asks.
    EXPECT_EQ(requests(), 0);
    ASSERT_NO_FATAL_FAILURE(send());
    EXPECT_EQ(requests(), 1);
    ASSERT_TRUE(Inbox.RunUntil([&] { return isCounted(16); }));

    // One more asks nothing at once, and the next write a second later asks for both.
    const int before = requests();
    ASSERT_NO_FATAL_FAILURE(send());
    EXPECT_EQ(requests(), before);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    ASSERT_NO_FATAL_FAILURE(send());
    EXPECT_EQ(requests(), before + 1);
    ASSERT_TRUE(Inbox.RunUntil([&] { return isCounted(18); }));
    EXPECT_TRUE(alice->IsConnected());
}

TEST_F(XmppClientTest, EachFailedConnectEndsWithItsOwnFault)
{
    ConnectSettings wrongToken = SettingsFor(9);
    wrongToken.Password = "not-a-token";
    XmppClient refusedLogin(wrongToken, Inbox.Poster());
    const Outcome login = Connect(refusedLogin);
    EXPECT_EQ(login.Fault, ConnectFault::Auth) << login.Error;

    const base::TemporaryFolder elsewhere;
    ConnectSettings strangeAuthority = SettingsFor(9);
    strangeAuthority.AuthorityFile =
        sandbox::WriteChatCertificates(elsewhere.Root(), {ChatService::Domain}).AuthorityFile;
    XmppClient doubting(strangeAuthority, Inbox.Poster());
    const Outcome certificate = Connect(doubting);
    EXPECT_EQ(certificate.Fault, ConnectFault::Certificate) << certificate.Error;

    ConnectSettings wrongDomain = SettingsFor(9);
    wrongDomain.Domain = "elsewhere.q7.test";
    XmppClient misdirected(wrongDomain, Inbox.Poster());
    EXPECT_NE(Connect(misdirected).Fault, ConnectFault::None);

    Chat().Stop();
    XmppClient refused(SettingsFor(9), Inbox.Poster());
    const Outcome closed = Connect(refused);
    EXPECT_EQ(closed.Fault, ConnectFault::Refused) << closed.Error;
}

TEST_F(XmppClientTest, AClientConnectsAgainAfterTheServerCameBack)
{
    XmppClient client(SettingsFor(10), Inbox.Poster());
    ASSERT_EQ(Connect(client).Error, "");
    Chat().Stop();
    ASSERT_TRUE(Inbox.RunUntil([&] { return !client.IsConnected(); }));
    Chat().Start();
    EXPECT_EQ(Connect(client).Error, "");
    EXPECT_TRUE(client.IsConnected());
}

TEST_F(XmppClientTest, APortThatAnotherProgramTookWhileTheServerWasDownGivesItAnother)
{
    Chat().Stop();
    const int kept = Chat().Port();
    // Another program listens on the server's port now.
    const int other = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(kept));
    const int reuse = 1;
    ::setsockopt(other, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    ASSERT_EQ(::bind(other, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(other, 4), 0);

    Chat().Start();
    EXPECT_NE(Chat().Port(), kept);
    XmppClient client(SettingsFor(11), Inbox.Poster());
    EXPECT_EQ(Connect(client).Error, "");
    EXPECT_TRUE(client.IsConnected());
    ::close(other);
}

} // namespace

namespace {

TEST_F(XmppClientTest, AnAnswerCountsOnlyFromWhomTheRequestWentTo)
{
    // Declared before the clients, whose threads fill them until they are gone.
    std::mutex mutex;
    std::vector<Element> bobGot;
    std::vector<Element> aliceGot;
    XmppClient alice(SettingsFor(11), Inbox.Poster());
    XmppClient bob(SettingsFor(12), Inbox.Poster());
    XmppClient mallory(SettingsFor(13), Inbox.Poster());
    // Bob's account in another session: the same player, but not the address that the request went to.
    ConnectSettings elsewhere = SettingsFor(12);
    elsewhere.Resource = "elsewhere";
    XmppClient bobElsewhere(elsewhere, Inbox.Poster());
    bob.SetStanzaSink([&](const Element& stanza, bool /*mustTake*/) {
        const std::lock_guard lock(mutex);
        bobGot.push_back(stanza);
        return true;
    });
    alice.SetStanzaSink([&](const Element& stanza, bool /*mustTake*/) {
        const std::lock_guard lock(mutex);
        aliceGot.push_back(stanza);
        return true;
    });
    for (XmppClient* client : {&alice, &bob, &mallory, &bobElsewhere}) {
        ASSERT_EQ(Connect(*client).Error, "");
    }

    // The id is one that every client uses for this request, so anyone may guess it.
    Element request("iq", "jabber:client");
    request.SetAttribute("type", "get").SetAttribute("id", "GetFriendsAsync").SetAttribute("to", bob.FullJid());
    request.Add("query", "urn:q7:test");
    std::optional<Element> answer;
    bool isAnswered = false;
    alice.SendIq(request, [&](std::optional<Element> got, const std::string&) {
        answer = std::move(got);
        isAnswered = true;
    });
    ASSERT_TRUE(Inbox.RunUntil([&] {
        const std::lock_guard lock(mutex);
        return !bobGot.empty();
    }));
    const auto answerAs = [&](XmppClient& sender) {
        Element reply("iq", "jabber:client");
        reply.SetAttribute("type", "result").SetAttribute("id", "GetFriendsAsync").SetAttribute("to", alice.FullJid());
        reply.Add("query", "urn:q7:test").AddText("user", sender.FullJid());
        sender.Send(reply);
    };
    for (XmppClient* forger : {&mallory, &bobElsewhere}) {
        answerAs(*forger);
        // The forgery reaches the general stream, and what a wait took would have been posted before that.
        ASSERT_TRUE(Inbox.RunUntil([&] {
            const std::lock_guard lock(mutex);
            return std::ranges::any_of(aliceGot,
                                       [&](const Element& got) { return got.Attribute("from") == forger->FullJid(); });
        })) << forger->FullJid();
        Inbox.RunPosted();
        EXPECT_FALSE(isAnswered) << forger->FullJid();
    }

    answerAs(bob);
    ASSERT_TRUE(Inbox.RunUntil([&] { return isAnswered; }));
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->Child("query")->ChildText("user"), bob.FullJid());
}

} // namespace

namespace {

/// A program on a loopback port that is no chat server: it takes one connection, writes its bytes, and then holds
/// the connection open or closes it.
class RawPeer
{
public:
    RawPeer(std::string bytes, bool closes) : m_Bytes(std::move(bytes)), m_Closes(closes)
    {
        const test::LoopbackListener listener = test::ListenOnLoopback();
        m_Socket = listener.Socket;
        m_Port = listener.Port;
        m_Thread = std::thread([this] { Serve(); });
    }
    ~RawPeer()
    {
        {
            const std::lock_guard lock(m_Mutex);
            m_IsDone = true;
        }
        m_Changed.notify_all();
        ::shutdown(m_Socket, SHUT_RDWR);
        m_Thread.join();
        ::close(m_Socket);
    }
    int Port() const { return m_Port; }

private:
    void Serve()
    {
        const int client = ::accept4(m_Socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            return;
        }
        for (size_t sent = 0; sent < m_Bytes.size();) {
            const ssize_t written = ::send(client, m_Bytes.data() + sent, m_Bytes.size() - sent, MSG_NOSIGNAL);
            if (written <= 0) {
                break;
            }
            sent += static_cast<size_t>(written);
        }
        if (!m_Closes) {
            std::unique_lock lock(m_Mutex);
            m_Changed.wait(lock, [this] { return m_IsDone; });
        }
        ::close(client);
    }

    std::string m_Bytes;
    bool m_Closes;
    int m_Socket = -1;
    int m_Port = 0;
    std::thread m_Thread;
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_IsDone = false;
};

// Whatever a peer that is no chat server does, the connect ends with a fault within its time limit.
TEST_F(XmppClientTest, APeerThatIsNoChatServerEndsTheConnectWithAFault)
{
    const std::string header = "<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
                               "xmlns:stream='http://etherx.jabber.org/streams' id='1' version='1.0'>";
    const struct
    {
        const char* Name;
        std::string Bytes;
        bool Closes;
    } cases[] = {
        {"silent", "", false},
        {"closes at once", "", true},
        {"garbage", std::string(4096, '\x9c'), false},
        {"an HTTP answer", "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n", true},
        {"the stream's header, then nothing", header, false},
        {"the stream's header, cut", header.substr(0, header.size() / 2), true},
        {"an element that never ends", header + "<stream:features>" + std::string(8 << 20, 'a'), false},
    };
    for (const auto& peer : cases) {
        RawPeer raw(peer.Bytes, peer.Closes);
        ConnectSettings settings = SettingsFor(12);
        settings.Port = raw.Port();
        settings.ConnectTimeoutSeconds = 2;
        XmppClient client(settings, Inbox.Poster());
        const Outcome outcome = ConnectAndWait(client, Inbox);
        EXPECT_TRUE(outcome.IsDone) << peer.Name;
        EXPECT_NE(outcome.Fault, ConnectFault::None) << peer.Name;
        EXPECT_NE(outcome.Error, "") << peer.Name;
    }
}

} // namespace

namespace {

/// How a client reaches the fake server, as a player of the game.
ConnectSettings SettingsFor(const test::FakeChatServer& fake, const sandbox::ChatCertificates& certificates)
{
    return {.UserName = "gateway2|1001|7",
            .Domain = ChatService::Domain,
            .Password = "token",
            .Host = "127.0.0.1",
            .Port = fake.Port(),
            .ConnectTimeoutSeconds = test::kChatConnectLimit,
            .AuthorityFile = certificates.AuthorityFile};
}

// Each stanza id's sixteen random digits are its own: the secure source gives them for many ids at a time, and no
// id, in this thread, in another or in a process forked off, takes the bytes of another.
TEST(XmppIdTest, EachIdsRandomDigitsAreItsOwnAcrossDrawsThreadsAndAFork)
{
    constexpr int kCount = 1000;
    const auto draw = [] {
        std::vector<std::string> ids;
        for (int i = 0; i < kCount; ++i) {
            ids.push_back(XmppClient::NewId());
        }
        return ids;
    };
    std::vector<std::string> other;
    std::thread beside([&] { other = draw(); });
    std::vector<std::string> ids = draw();
    beside.join();
    // The parent's next id and the child's first come from the same place of the reserve unless the fork forgets it.
    int toParent[2];
    ASSERT_EQ(pipe(toParent), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string id = XmppClient::NewId();
        const bool isWritten = write(toParent[1], id.data(), 16) == 16;
        _exit(isWritten ? 0 : 1);
    }
    std::array<char, 16> fromChild{};
    ASSERT_EQ(read(toParent[0], fromChild.data(), fromChild.size()), 16);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(toParent[0]);
    close(toParent[1]);
    ids.push_back(XmppClient::NewId());
    ids.insert(ids.end(), other.begin(), other.end());
    ids.emplace_back(fromChild.data(), fromChild.size());

    std::set<std::string> digits;
    for (size_t i = 0; i < ids.size(); ++i) {
        ASSERT_GE(ids[i].size(), 16U) << ids[i];
        const std::string drawn = ids[i].substr(0, 16);
        EXPECT_EQ(drawn.find_first_not_of("0123456789abcdef"), std::string::npos) << ids[i];
        EXPECT_TRUE(digits.insert(drawn).second) << "the digits of " << ids[i] << " came twice";
    }
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end() - 1).size(), ids.size() - 1);
}

// A stream that breaks or ends is told at once, with its reason, and what came whole before the break is handed on.
TEST(XmppStreamEndTest, WhatCameWholeBeforeBrokenXmlIsHandedOnAndTheEndIsToldAtOnce)
{
    const struct
    {
        const char* Name;
        std::string Text;
        size_t Whole;
        const char* Reason;
    } cases[] = {
        {"a stanza, then garbage in the same read",
         "<message type='chat' id='whole'><body>kept</body></message><mess&ge>", 1, "broken XML"},
        {"garbage", "<" + std::string(62, '\x9c') + ">", 0, "broken XML"},
        {"the end of the stream", "<message type='chat' id='whole'><body>kept</body></message></stream:stream>", 1,
         "ended the stream"},
    };
    for (const auto& server : cases) {
        const base::TemporaryFolder folder;
        const sandbox::ChatCertificates certificates =
            sandbox::WriteChatCertificates(folder.Root(), {ChatService::Domain});
        test::FakeChatServer fake(certificates);
        Mailbox inbox;
        XmppClient client(SettingsFor(fake, certificates), inbox.Poster());
        client.SetStanzaSink(inbox.Sink());
        std::optional<std::string> lost;
        client.SetLostHandler([&](const std::string& reason, const std::string&) { lost = reason; });
        const Outcome outcome = ConnectAndWait(client, inbox);
        ASSERT_TRUE(outcome.IsDone) << server.Name;
        ASSERT_EQ(outcome.Fault, ConnectFault::None) << server.Name << ": " << outcome.Error;

        fake.Write(server.Text);
        ASSERT_TRUE(inbox.RunUntil([&] { return lost.has_value(); })) << server.Name;
        EXPECT_NE(lost->find(server.Reason), std::string::npos) << server.Name << ": " << *lost;
        ASSERT_EQ(inbox.Received().size(), server.Whole) << server.Name;
        if (server.Whole > 0) {
            EXPECT_EQ(inbox.Received()[0].ChildText("body"), "kept") << server.Name;
        }
        EXPECT_FALSE(client.IsConnected()) << server.Name;
    }
}

} // namespace

namespace {

// A client connected to the fake server, whose stanzas come to the inbox.
class XmppReadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        client.SetStanzaSink(inbox.Sink());
        const Outcome outcome = ConnectAndWait(client, inbox);
        ASSERT_TRUE(outcome.IsDone);
        ASSERT_EQ(outcome.Fault, ConnectFault::None) << outcome.Error;
    }

    const base::TemporaryFolder folder;
    const sandbox::ChatCertificates certificates = sandbox::WriteChatCertificates(folder.Root(), {ChatService::Domain});
    test::FakeChatServer fake{certificates};
    Mailbox inbox;
    XmppClient client{SettingsFor(fake, certificates), inbox.Poster()};
};

// A burst of many TLS records comes in a few reads of the socket; the records that a read took beyond the first wait
// in TLS's own buffer, where the socket shows nothing, and are handed on all the same, though the server then falls
// silent.
TEST_F(XmppReadTest, EveryStanzaOfABurstArrivesThoughNothingFollowsIt)
{

    // Some 140 KB in one write of the server: nine records of at most 16 KiB, behind one another on the socket.
    constexpr size_t kCount = 2000;
    std::string burst;
    for (size_t i = 0; i < kCount; ++i) {
        burst += "<message type='chat' id='m" + std::to_string(i) + "'><body>ahoy</body></message>";
    }
    fake.Write(burst);
    ASSERT_TRUE(inbox.RunUntil([&] { return inbox.Received().size() >= kCount; }));
    EXPECT_EQ(inbox.Received().size(), kCount);
    EXPECT_EQ(inbox.Received().back().Attribute("id"), "m" + std::to_string(kCount - 1));
}

// A request that the server never answers is told so once its time is up, though nothing else happens on the
// connection meanwhile: the thread, which sleeps until something comes, wakes for the request's end as well.
TEST_F(XmppReadTest, ARequestWithoutAnswerEndsWhenItsTimeIsUp)
{
    fake.ReadOnly(size_t{1} << 20);
    Element ping("iq", "jabber:client");
    ping.SetAttribute("type", "get").SetAttribute("id", "unanswered");
    ping.Add("ping", "urn:xmpp:ping");
    std::optional<std::string> error;
    client.SendIq(
        ping, [&](std::optional<Element> answer, const std::string& why) { error = answer ? "answered" : why; }, 300);
    ASSERT_TRUE(inbox.RunUntil([&] { return error.has_value(); }));
    EXPECT_EQ(*error, "no answer in time");
    EXPECT_TRUE(client.IsConnected());
}

// A server may send stanzas of up to 1 MiB, and of some shapes those would cost many times their bytes in memory:
// each such is dropped as it is read, whatever its shape, and the connection goes on with what follows. A request
// whose answer is dropped so fails at once, rather than when its time is up.
TEST_F(XmppReadTest, StanzasThatWouldCostTooMuchAreDroppedAndARequestTheyAnswerFailsAtOnce)
{
    fake.ReadOnly(size_t{1} << 20);
    Element query("iq", "jabber:client");
    query.SetAttribute("type", "get").SetAttribute("id", "costly");
    query.Add("query", "jabber:iq:roster");
    std::optional<std::string> error;
    client.SendIq(
        query, [&](std::optional<Element> answer, const std::string& why) { error = answer ? "answered" : why; },
        60000);
    const auto repeat = [](std::string_view text, size_t count) {
        std::string all;
        for (size_t i = 0; i < count; ++i) {
            all += text;
        }
        return all;
    };
    std::string manyAttributes = "<x";
    for (size_t i = 0; i < 90000; ++i) {
        manyAttributes += " a" + std::to_string(i) + "=''";
    }
    const std::string shapes[] = {
        "<iq type='result' id='costly'><query xmlns='jabber:iq:roster'>" + repeat("<item/>", 140000) + "</query></iq>",
        "<message id='empty'>" + repeat("<a/>", 250000) + "</message>",
        "<message id='attributes'>" + manyAttributes + "/></message>",
        "<message id='deep'>" + repeat(repeat("<a>", 60) + repeat("</a>", 60), 2400) + "</message>",
        "<message id='namespaces'>" + repeat("<a xmlns='urn:q7:a'/>", 45000) + "</message>",
        "<message id='inherited'><x xmlns='urn:q7:" + std::string(1000, 'n') + "'>" + repeat("<a/>", 250000) +
            "</x></message>",
        "<message id='texts'>" + repeat("<b>x</b>", 120000) + "</message>",
    };
    for (const std::string& shape : shapes) {
        ASSERT_LT(shape.size(), StanzaParser::kMaxElementBytes);
        fake.Write(shape);
    }
    fake.Write("<message id='after'><body>still here</body></message>");
    ASSERT_TRUE(inbox.RunUntil([&] { return !inbox.Received().empty() && error.has_value(); }));
    EXPECT_EQ(*error, "the answer would take more memory than a stanza may");
    ASSERT_EQ(inbox.Received().size(), 1U);
    EXPECT_EQ(inbox.Received()[0].Attribute("id"), "after");
    EXPECT_TRUE(client.IsConnected());
}

// A line that cuts everywhere: the stanzas come in records of a few bytes each, cut between a stanza's tags, inside
// a tag, a reference and a character of several bytes, and the records come a byte or a few at a time, cut inside
// their headers and bodies. Every stanza is handed on whole and as written, in order, and so is what comes whole
// after them.
TEST_F(XmppReadTest, StanzasCutAnywhereInRecordsCutAnywhereArriveWhole)
{
    const std::string text = "<message type='chat' id='a'><body>one &amp; two \u00e9\U0001F600</body></message>"
                             "<presence id='b'/><message type='chat' id='c'><body>&#x1F30A; deep</body></message>";
    const struct
    {
        size_t RecordBytes;
        size_t Piece;
    } cuts[] = {{1, 1}, {5, 3}, {7, 1}, {64, 2}};
    size_t expected = 0;
    for (const auto& cut : cuts) {
        fake.WriteTrickled(text, cut.RecordBytes, cut.Piece);
        fake.Write("<message type='chat' id='whole'><body>after</body></message>");
        expected += 4;
        ASSERT_TRUE(inbox.RunUntil([&] { return inbox.Received().size() >= expected; })) << cut.RecordBytes;
        const std::vector<Element> all = inbox.Received();
        const std::span<const Element> got(all.end() - 4, all.end());
        EXPECT_EQ(got[0].Attribute("id"), "a");
        EXPECT_EQ(got[0].ChildText("body"), "one & two \u00e9\U0001F600");
        EXPECT_EQ(got[1].Name, "presence");
        EXPECT_EQ(got[2].ChildText("body"), "\U0001F30A deep");
        EXPECT_EQ(got[3].Attribute("id"), "whole");
    }
    EXPECT_EQ(inbox.Received().size(), expected);
    EXPECT_TRUE(client.IsConnected());
}

std::chrono::nanoseconds ProcessorTime()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// A record that came only in part waits in TLS's buffer, though nothing can be read from it until the rest comes: the
// client waits for the socket then, as it does when nothing came, rather than trying the buffer again and again. A
// client that tried it again at once would keep a processor busy for as long as the server stalls.
TEST_F(XmppReadTest, ARecordThatCameInPartIsWaitedForWithoutKeepingAProcessorBusy)
{

    // The record's header and a few bytes of its body, and then nothing for a second.
    fake.WriteTorn("<message type='chat' id='torn'><body>ahoy</body></message>", 12);
    const std::chrono::nanoseconds before = ProcessorTime();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::chrono::nanoseconds used = ProcessorTime() - before;
    // Waiting costs the process next to nothing; trying the buffer without a pause costs it a processor's second.
    EXPECT_LT(used, std::chrono::milliseconds(300));
    inbox.RunPosted();
    EXPECT_TRUE(inbox.Received().empty());

    // The rest of the record comes with the next write, and both stanzas are handed on.
    fake.Write("<message type='chat' id='after'><body>ahoy</body></message>");
    ASSERT_TRUE(inbox.RunUntil([&] { return inbox.Received().size() >= 2; }));
    EXPECT_EQ(inbox.Received().at(0).Attribute("id"), "torn");
    EXPECT_EQ(inbox.Received().at(1).Attribute("id"), "after");
}

} // namespace

namespace {

// A server that goes away in the middle of a record or of a stanza, without a word of TLS, closing or resetting the
// connection, breaks it: what came whole before is handed on, the torn stanza is not, and the loss is told with its
// cause, however long the client slept before.
TEST(XmppTornEndTest, AServerThatGoesAwayInsideARecordOrAStanzaEndsTheConnection)
{
    const struct
    {
        const char* Name;
        bool IsRecordTorn;
        bool IsReset;
        const char* Reason;
    } cases[] = {
        {"closed inside a record", true, false, "unexpected eof"},
        {"closed inside a stanza", false, false, "unexpected eof"},
        {"reset inside a record", true, true, "reset"},
        {"reset inside a stanza", false, true, "reset"},
    };
    for (const auto& end : cases) {
        const base::TemporaryFolder folder;
        const sandbox::ChatCertificates certificates =
            sandbox::WriteChatCertificates(folder.Root(), {ChatService::Domain});
        auto fake = std::make_unique<test::FakeChatServer>(certificates);
        Mailbox inbox;
        XmppClient client(SettingsFor(*fake, certificates), inbox.Poster());
        client.SetStanzaSink(inbox.Sink());
        std::optional<std::string> lost;
        client.SetLostHandler([&](const std::string& reason, const std::string&) { lost = reason; });
        const Outcome outcome = ConnectAndWait(client, inbox);
        ASSERT_TRUE(outcome.IsDone) << end.Name;
        ASSERT_EQ(outcome.Fault, ConnectFault::None) << end.Name << ": " << outcome.Error;

        fake->Write("<message type='chat' id='whole'><body>kept</body></message>");
        if (end.IsRecordTorn) {
            // The torn record's rest would go out before what is written next; the server goes away first.
            fake->WriteTorn("<message type='chat' id='torn'><body>lost</body></message>", 20);
        } else {
            fake->Write("<message type='chat' id='torn'><body>lo");
        }
        ASSERT_TRUE(inbox.RunUntil([&] { return !inbox.Received().empty(); })) << end.Name;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (end.IsReset) {
            fake->ResetOnEnd();
        }
        fake.reset();
        ASSERT_TRUE(inbox.RunUntil([&] { return lost.has_value(); })) << end.Name;
        EXPECT_NE(lost->find(end.Reason), std::string::npos) << end.Name << ": " << *lost;
        EXPECT_FALSE(client.IsConnected()) << end.Name;
        ASSERT_EQ(inbox.Received().size(), 1U) << end.Name;
        EXPECT_EQ(inbox.Received()[0].Attribute("id"), "whole") << end.Name;
    }
}

} // namespace

namespace {

// A send's report tells what became of its bytes: written whole by a write that went through; written whole by a
// write that then broke off, so that the server may or may not have read it; or never written whole.
TEST(XmppSendFateTest, EachSendIsToldWhatBecameOfItsBytes)
{
    const base::TemporaryFolder folder;
    const sandbox::ChatCertificates certificates = sandbox::WriteChatCertificates(folder.Root(), {ChatService::Domain});
    test::FakeChatServer fake(certificates);
    Mailbox inbox;
    XmppClient client(SettingsFor(fake, certificates), inbox.Poster());
    const Outcome outcome = ConnectAndWait(client, inbox);
    ASSERT_TRUE(outcome.IsDone);
    ASSERT_EQ(outcome.Fault, ConnectFault::None) << outcome.Error;

    // More than the sockets hold, to a server that stops reading after a megabyte.
    std::map<std::string, SendFate> fates;
    const auto report = [&fates](std::string name) {
        return [&fates, name](SendFate fate, const std::string&) { fates[name] = fate; };
    };
    const auto message = [](char fill, size_t size) {
        return "<message><body>" + std::string(size, fill) + "</body></message>";
    };
    fake.ReadOnly(size_t{1} << 20);
    const std::string first = message('a', size_t{24} << 20);
    client.SendXml(first, report("first"));
    // The server has read part of the first, so the connection is writing it: what is queued now goes in the next
    // write, together.
    ASSERT_TRUE(inbox.RunUntil([&] { return fake.ReadCount() >= size_t{1} << 20; }));
    const std::string second = message('b', 10);
    const std::string third = message('c', size_t{24} << 20);
    client.SendXml(second, report("second"));
    client.SendXml(third, report("third"));
    // The server reads the rest of the first, the second and a little of the third, and stops again.
    const size_t through = first.size() + second.size() + 1000;
    fake.ReadOnly(through);
    ASSERT_TRUE(inbox.RunUntil([&] { return fake.ReadCount() >= through && fates.contains("first"); }));
    // A new connect ends the old connection in the middle of the third.
    client.Connect([](ConnectFault, const std::string&) {});
    ASSERT_TRUE(inbox.RunUntil([&] { return fates.size() == 3; }));
    EXPECT_EQ(fates["first"], SendFate::Written);
    EXPECT_EQ(fates["second"], SendFate::Unknown);
    EXPECT_EQ(fates["third"], SendFate::NotSent);
}

} // namespace

namespace {

/// Writes into the socket until it takes no more for good: its peer stopped reading, every byte sent was taken, and
/// the rest waits for a window that only a read would open. Gives how many bytes it wrote.
size_t FillSocket(int socket)
{
    const std::string bytes(size_t{64} << 10, '\0');
    size_t written = 0;
    while (written < size_t{256} << 20) {
        tcp_info before{};
        socklen_t size = sizeof before;
        ::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &before, &size);
        const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent > 0) {
            written += static_cast<size_t>(sent);
            continue;
        }
        if (sent < 0 && errno != EAGAIN) {
            break;
        }
        // Refused while nothing was on its way and the peer's window stood closed: no answer can free room now.
        if (before.tcpi_snd_wnd == 0 && before.tcpi_unacked == 0 && before.tcpi_notsent_bytes > 0) {
            break;
        }
        pollfd wait{socket, POLLOUT, 0};
        ::poll(&wait, 1, 10);
    }
    return written;
}

/// Whether the socket's bytes came after the count `before`, and all were read.
bool TookEverything(int socket, uint64_t before)
{
    tcp_info info{};
    socklen_t size = sizeof info;
    ::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size);
    int unread = -1;
    ::ioctl(socket, FIONREAD, &unread);
    return info.tcpi_bytes_received > before && unread == 0;
}

uint64_t BytesReceived(int socket)
{
    tcp_info info{};
    socklen_t size = sizeof info;
    ::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size);
    return info.tcpi_bytes_received;
}

/// Whether the thread sleeps in a poll of descriptors.
bool IsPolling(pid_t thread)
{
    std::ifstream file("/proc/self/task/" + std::to_string(thread) + "/syscall");
    long call = -1;
    file >> call;
    return file && (call == SYS_poll || call == SYS_ppoll);
}

// TLS may have to write before it reads on: a server's request for a new handshake, with a stanza behind it, comes
// while the client's socket takes no more bytes, the server reading nothing. The client waits until the socket takes
// bytes again and reads on. A client that waited for input instead would sleep, with the stanza unread, until the
// server sent something else.
TEST(XmppWaitTest, AReadThatMustFirstWriteGoesOnOnceTheSocketTakesBytes)
{
    const base::TemporaryFolder folder;
    const sandbox::ChatCertificates certificates = sandbox::WriteChatCertificates(folder.Root(), {ChatService::Domain});
    test::FakeChatServer fake(certificates, TLS1_2_VERSION);
    Mailbox inbox;
    XmppClient client(SettingsFor(fake, certificates), inbox.Poster());
    client.SetStanzaSink(inbox.Sink());
    std::atomic<pid_t> thread = 0;
    client.SetTrafficTap([&thread](std::string_view, std::string_view) { thread = ::gettid(); });
    const Outcome outcome = ConnectAndWait(client, inbox);
    ASSERT_TRUE(outcome.IsDone);
    ASSERT_EQ(outcome.Fault, ConnectFault::None) << outcome.Error;

    // The server stops reading, and the client's socket is filled to the brim behind the client's last record.
    fake.StopReading();
    const int socket = fake.ClientEnd();
    ASSERT_GE(socket, 0);
    const size_t filler = FillSocket(socket);
    const uint64_t received = BytesReceived(socket);
    fake.WriteAfterRenegotiation("<message type='chat' id='behind'><body>ahoy</body></message>");
    // The client read the request and the stanza in one, found that TLS must answer first, and waits.
    ASSERT_TRUE(inbox.RunUntil([&] { return TookEverything(socket, received) && IsPolling(thread); }));
    EXPECT_TRUE(inbox.Received().empty());

    // The server reads again, so the socket takes bytes, and nothing else comes.
    fake.ReadAgainAfter(filler);
    ASSERT_TRUE(inbox.RunUntil([&] { return !inbox.Received().empty(); }));
    EXPECT_EQ(inbox.Received()[0].Attribute("id"), "behind");

    // The new handshake ends, and the connection goes on both ways.
    client.SendXml("<message type='chat' id='up'><body>ahoy</body></message>");
    ASSERT_TRUE(inbox.RunUntil([&] { return !fake.Received().empty(); }));
    EXPECT_EQ(fake.Received()[0].Attribute("id"), "up");
    fake.Write("<message type='chat' id='down'><body>ahoy</body></message>");
    ASSERT_TRUE(inbox.RunUntil([&] { return inbox.Received().size() == 2; }));
    EXPECT_EQ(inbox.Received()[1].Attribute("id"), "down");
    EXPECT_TRUE(client.IsConnected());
}

// And the other way: TLS writes nothing while a new handshake that the server asked for waits for the server's part,
// which a read gives it. What the server sends meanwhile may be stanzas: a read hands them on, and what was queued goes
// out once the handshake is done. A client that wrote meanwhile met the stanza in its write and took it for a broken
// connection.
TEST(XmppWaitTest, WhatIsQueuedInANewHandshakeWaitsForItsEndAndTheStanzasBeforeAreHandedOn)
{
    const base::TemporaryFolder folder;
    const sandbox::ChatCertificates certificates = sandbox::WriteChatCertificates(folder.Root(), {ChatService::Domain});
    test::FakeChatServer fake(certificates, TLS1_2_VERSION);
    Mailbox inbox;
    XmppClient client(SettingsFor(fake, certificates), inbox.Poster());
    client.SetStanzaSink(inbox.Sink());
    std::atomic<pid_t> thread = 0;
    std::atomic<bool> isWriting = false;
    client.SetTrafficTap([&](std::string_view event, std::string_view text) {
        thread = ::gettid();
        isWriting = isWriting || (event == "SEND" && text.find("id='first'") != std::string_view::npos);
    });
    std::optional<std::string> lost;
    client.SetLostHandler([&](const std::string& reason, const std::string&) { lost = reason; });
    const Outcome outcome = ConnectAndWait(client, inbox);
    ASSERT_TRUE(outcome.IsDone);
    ASSERT_EQ(outcome.Fault, ConnectFault::None) << outcome.Error;

    // The client writes into a socket that takes no more, so it reads nothing, and a second send waits behind.
    fake.StopReading();
    const int socket = fake.ClientEnd();
    ASSERT_GE(socket, 0);
    const size_t filler = FillSocket(socket);
    std::map<std::string, SendFate> fates;
    const auto report = [&fates](std::string name) {
        return [&fates, name](SendFate fate, const std::string&) { fates[name] = fate; };
    };
    client.SendXml("<message type='chat' id='first'><body>ahoy</body></message>", report("first"));
    ASSERT_TRUE(inbox.RunUntil([&] { return isWriting && IsPolling(thread); }));
    client.SendXml("<message type='chat' id='second'><body>ahoy</body></message>", report("second"));
    // Meanwhile the server asks for a new handshake with a stanza behind, and sends another.
    const uint64_t received = BytesReceived(socket);
    const size_t written = fake.WrittenCount();
    fake.WriteAfterRenegotiation("<message type='chat' id='asked'><body>ahoy</body></message>");
    fake.Write("<message type='chat' id='meanwhile'><body>ahoy</body></message>");
    ASSERT_TRUE(inbox.RunUntil([&] {
        return fake.WrittenCount() > written && BytesReceived(socket) - received == fake.WrittenCount() - written;
    }));

    // The server reads again: the first send goes out, the client reads the request and both stanzas in one, and
    // the second send waits for the handshake, which the server carries through.
    fake.ReadAgainAfter(filler);
    ASSERT_TRUE(inbox.RunUntil([&] { return fates.size() == 2 || lost.has_value(); }));
    ASSERT_FALSE(lost.has_value()) << *lost;
    EXPECT_EQ(fates["first"], SendFate::Written);
    EXPECT_EQ(fates["second"], SendFate::Written);
    ASSERT_TRUE(inbox.RunUntil([&] { return fake.Received().size() == 2 && inbox.Received().size() == 2; }));
    EXPECT_EQ(inbox.Received()[0].Attribute("id"), "asked");
    EXPECT_EQ(inbox.Received()[1].Attribute("id"), "meanwhile");
    EXPECT_EQ(fake.Received()[0].Attribute("id"), "first");
    EXPECT_EQ(fake.Received()[1].Attribute("id"), "second");
    EXPECT_TRUE(client.IsConnected());
}

} // namespace

namespace {

// A close that comes while the connect still waits for the server raises the connection's wake signal, which only
// the serving loop clears: the connect's waits saw it again at once each time, and the thread kept a processor busy
// until the server answered or the connect ran out of time. It waits on the socket, and the connect ends once its
// time is up, with the close after it.
TEST(XmppWaitTest, ACloseDuringAConnectKeepsNoProcessorBusy)
{
    // A peer that takes the connection, reads the stream's header and never answers.
    const test::LoopbackListener listener = test::ListenOnLoopback();
    std::mutex mutex;
    std::condition_variable changed;
    bool isHeard = false;
    bool isDone = false;
    std::thread peer([&] {
        const int client = ::accept4(listener.Socket, nullptr, nullptr, SOCK_CLOEXEC);
        char bytes[256];
        const bool heard = client >= 0 && ::recv(client, bytes, sizeof bytes, 0) > 0;
        std::unique_lock lock(mutex);
        isHeard = heard;
        changed.notify_all();
        changed.wait(lock, [&] { return isDone; });
        ::close(client);
    });
    Mailbox inbox;
    std::optional<ConnectFault> fault;
    bool isClosed = false;
    {
        XmppClient client({.UserName = "gateway2|1001|7",
                           .Domain = ChatService::Domain,
                           .Password = "token",
                           .Host = "127.0.0.1",
                           .Port = listener.Port,
                           .ConnectTimeoutSeconds = 3},
                          inbox.Poster());
        client.Connect([&](ConnectFault got, const std::string&) { fault = got; });
        {
            std::unique_lock lock(mutex);
            ASSERT_TRUE(changed.wait_for(lock, test::kHangLimit, [&] { return isHeard; }));
        }
        client.Close(false, 0, [&] { isClosed = true; });
        const std::chrono::nanoseconds before = ProcessorTime();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const std::chrono::nanoseconds used = ProcessorTime() - before;
        // Waiting costs the process next to nothing; being woken without a pause costs it a processor's second.
        EXPECT_LT(used, std::chrono::milliseconds(300));
        EXPECT_TRUE(inbox.RunUntil([&] { return fault.has_value() && isClosed; }));
        EXPECT_EQ(fault, ConnectFault::Refused);
    }
    {
        const std::lock_guard lock(mutex);
        isDone = true;
    }
    changed.notify_all();
    peer.join();
    ::close(listener.Socket);
}

} // namespace
