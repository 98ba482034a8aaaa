#include "base/files/File.h"
#include "base/files/TemporaryFolder.h"
#include "base/log/Log.h"
#include "base/random/Random.h"
#include "base/text/Strings.h"
#include "base/time/Clock.h"
#include "core/settings/ClientSettings.h"
#include "sandbox/accounts/AccountService.h"
#include "sandbox/chat/ChatAuthority.h"
#include "sdk/chat/ChatMsgMgr.h"
#include "sdk/chat/MamExtensions.h"
#include "sdk/device/Foundation.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/util/GlobalUtil.h"
#include "support/base/BlockUntil.h"
#include "support/base/ExpectedErrors.h"
#include "support/base/LogLines.h"
#include "support/sdk/ChatTest.h"
#include "support/sdk/FakeChatServer.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace ZUB::Chat;
using test::ChatEvents;
using test::ChatPeer;
using ZUB::Xmpp::Element;

class ChatClientTest : public test::ChatTalkTest
{};

TEST_F(ChatClientTest, TwoPlayersTalkPrivatelyAndInARoomAndTheirSessionsSurviveARestart)
{
    LogIn(7);
    ChatPeer& bob = Peer(8);

    SendText(bob.Jid(), MsgType::PeerToPeer, "ahoy bob");
    PumpChat([&] { return !Events->Sent.empty(); });
    PumpChat([&] { return std::ranges::count(bob.Bodies(), "ahoy bob") == 1; });
    const std::vector<Element> bobGot = bob.Received();
    const auto ahoy = std::ranges::find(bobGot, std::string("message"), &Element::Name);
    ASSERT_NE(ahoy, bobGot.end());
    EXPECT_EQ(ahoy->Attribute("type"), "chat");
    EXPECT_EQ(ahoy->Attribute("bundle_id"), ZUB::Foundation::BundleIdentifier());
    EXPECT_EQ(ahoy->Attribute("id"), Events->Sent.back().id);
    EXPECT_TRUE(ahoy->Child("refer_message") && ahoy->Child("refer_character_id"));
    bob.SendText(JidOf(7), "chat", "ahoy alice");
    PumpChat([&] { return HasText(Events->Received, "ahoy alice"); });
    const ChatMessage& fromBob = Events->Received.back();
    EXPECT_EQ(fromBob.from, bob.Jid());
    EXPECT_EQ(fromBob.messageType, MsgType::PeerToPeer);
    EXPECT_FALSE(fromBob.dbid.empty());
    EXPECT_GT(fromBob.timeStamp, base::Clock::UtcNow().Ticks() - 600'000'000);

    const std::string room = MakeRoom("harbour", {7, 8});
    Client->EnterMucRoom(room, std::nullopt);
    PumpChat([&] { return !Events->Entered.empty(); });
    EXPECT_TRUE(Events->Entered.back().Success) << Events->Entered.back().Error;
    EXPECT_EQ(Events->Entered.back().Id, room);
    JoinRoom(bob, room);
    bob.SendText(room, "groupchat", "all hands");
    PumpChat([&] { return HasText(Events->Received, "all hands"); });
    EXPECT_EQ(Events->Received.back().messageType, MsgType::PeerToGroup);
    SendText(room, MsgType::PeerToGroup, "aye");
    PumpChat([&] { return std::ranges::count(bob.Bodies(), "aye") == 1; });

    EXPECT_TRUE(Client->GetSessionList().contains(bob.Jid()));
    EXPECT_TRUE(Client->GetSessionList().contains(room));
    EXPECT_EQ(Client->GetPrivateSessionList().size(), 1U);
    EXPECT_EQ(Client->GetGroupSessionList().size(), 1U);
    Client->UpdateMetaInSessionInfo({{bob.Jid(), "pinned"}});

    // Both ends go away and come back: the list is read back from its file, and the server still knows the session.
    Client->QuitChat();
    Peers.clear();
    ChatImplement::I().FlushSessionFile();
    Events = base::New<ChatEvents>();
    RunChat(0.3);
    LogIn(7);
    PumpChat([&] { return !Events->SessionListInits.empty(); });
    EXPECT_TRUE(Events->SessionListInits.back().first) << Events->SessionListInits.back().second;
    ASSERT_TRUE(Client->GetSessionList().contains(JidOf(8)));
    EXPECT_EQ(Client->GetSessionList().Find(JidOf(8))->Get()->meta, "pinned");
    EXPECT_TRUE(Client->GetSessionList().contains(room));
    const auto sessions = Await(Client->GetSessionsListAsync());
    EXPECT_EQ(sessions.ErrorCode, ZUB::Codes::CODE_SUCCEED) << sessions.ErrorMsg;
    EXPECT_TRUE(std::ranges::any_of(sessions.Data, [](const auto& session) { return session->Jid == JidOf(8); }));

    // The server keeps its own time, which the test's clock does not set.
    Client->GetHistoryMessageByTimeStamp(JidOf(8), base::DateTime(2100, 1, 1), false, 10);
    PumpChat([&] { return !Events->Histories.empty(); });
    const auto& history = Events->Histories.back();
    EXPECT_TRUE(history.Success) << history.Error;
    EXPECT_TRUE(HasText(history.Messages, "ahoy bob"));
    EXPECT_TRUE(HasText(history.Messages, "ahoy alice"));

    const auto added = Await(Client->AddBlackUsersAsync({JidOf(8)}));
    EXPECT_EQ(added.ErrorCode, ZUB::Codes::CODE_SUCCEED) << added.ErrorMsg;
    const auto blacked = Await(Client->GetBlackedUsersAsync());
    EXPECT_EQ(blacked.Data, std::vector<std::string>{JidOf(8)});
    const auto removed = Await(Client->DeleteBlackUsersAsync({JidOf(9)}));
    EXPECT_EQ(removed.ErrorCode, ZUB::Codes::CODE_FAIL);
    EXPECT_EQ(removed.Data, std::vector<std::string>{JidOf(9)});

    Client->SetBlackList(kGame, {"8", "12"});
    PumpChat([&] { return !Events->BlackListSets.empty(); });
    EXPECT_TRUE(Events->BlackListSets.back().first);
    Client->GetBlackList();
    PumpChat([&] { return !Events->BlackLists.empty(); });
    EXPECT_EQ(Events->BlackLists.back().second, (std::vector<std::string>{"8", "12"}));
}

/// A fake chat server that the client trusts, taking every session until told otherwise, and the steady clock's time
/// at each connect that the client began.
class ConnectRig
{
public:
    ConnectRig()
        : m_Certificates(sandbox::WriteChatCertificates(m_Folder.Root(), {"chat.q7.test"})),
          Fake(m_Certificates),
          m_Listener([this](const base::LogMessage& message) {
              if (message.Text.find("Connect start!") != std::string::npos) {
                  const std::lock_guard lock(m_Mutex);
                  m_Starts.push_back(base::Clock::Steady().TotalSeconds());
              }
          })
    {
        Fake.EndEachSessionAt(test::SessionEnd::Never);
        QEL::ClientSettings settings = QEL::ClientSettings::Current();
        settings.ChatAuthorityFile = m_Certificates.AuthorityFile;
        QEL::ClientSettings::Apply(settings);
    }

    /// The times of the connects so far, read on the test's thread while the connection's thread logs.
    std::vector<double> Started()
    {
        const std::lock_guard lock(m_Mutex);
        return m_Starts;
    }

private:
    const base::TemporaryFolder m_Folder;
    const sandbox::ChatCertificates m_Certificates;

public:
    test::FakeChatServer Fake;

private:
    std::mutex m_Mutex;
    std::vector<double> m_Starts;
    const base::LogListener m_Listener;
};

} // namespace

namespace {

// The log-in's arguments as the game may give them wrong. A user id that is no address is refused before anything
// goes out, with the error that says so; an empty password goes to the server, which refuses it, and an empty
// address finds no server: the game hears of each of those failures.
TEST_F(ChatClientTest, ALogInWithAnEmptyUserIdPasswordOrAddressFails)
{
    const std::string token = Box.Get<sandbox::AccountService>().GrantCharacterToken(7);
    struct Case
    {
        const char* Name;
        std::string UserId;
        std::string Password;
        std::string Address;
        /// What the game hears, or nothing where the log-in stops before it connects.
        std::optional<bool> Reported;
    };
    const Case cases[] = {
        {"an empty user id", "", token, "127.0.0.1", std::nullopt},
        {"a user id without its domain", "gateway2|q7|7", token, "127.0.0.1", std::nullopt},
        {"an empty password", JidOf(7), "", "127.0.0.1", false},
        {"an empty address", JidOf(7), token, "", false},
        {"all given", JidOf(7), token, "127.0.0.1", true},
    };
    test::AllowError("fail to connect to chat server");
    for (const Case& c : cases) {
        Events->Logins.clear();
        const int formErrors = test::CountErrors("userID格式错误! userID必须为'username@domain'格式");
        if (!c.Reported) {
            test::ExpectError("userID格式错误! userID必须为'username@domain'格式");
        }
        Client = std::make_unique<ChatClient>(Events, SaveFolder, true, false, 15, false);
        // A log-in within 200 ms of the one before is taken for a double tap and ignored.
        ZUB::GlobalUtil::sApiInvokedTimeCache = {};
        Client->Login(c.UserId, c.Password, c.Address, Server().Port(), test::kChatConnectLimit);
        if (c.Reported) {
            PumpChat([&] { return !Events->Logins.empty(); });
            EXPECT_EQ(Events->Logins.back().first, *c.Reported) << c.Name << ": " << Events->Logins.back().second;
            EXPECT_EQ(test::CountErrors("userID格式错误! userID必须为'username@domain'格式"), formErrors) << c.Name;
        } else {
            RunChat(1);
            EXPECT_TRUE(Events->Logins.empty()) << c.Name;
            EXPECT_EQ(test::CountErrors("userID格式错误! userID必须为'username@domain'格式"), formErrors + 1) << c.Name;
        }
        Client.reset();
    }
}

// The server answers the member list of a room that it does not hold with its error, and the game is told the error's
// condition by its name.
TEST_F(ChatClientTest, TheMemberListOfARoomThatIsNotThereFailsWithItemNotFound)
{
    LogIn(7);
    const std::string room = RoomJid("nowhere");
    Client->GetMucRoomMember(room);
    PumpChat([&] { return !Events->MemberLists.empty(); });
    EXPECT_EQ(Events->MemberLists.back().Id, room);
    EXPECT_FALSE(Events->MemberLists.back().Success);
    EXPECT_EQ(Events->MemberLists.back().Error, "ItemNotFound");
    EXPECT_TRUE(Events->Members.back().empty());
}

TEST_F(ChatClientTest, TheArchiveAndTheReplyListPageAndTheStrangerSwitchIsReadAsItWasSet)
{
    LogIn(7);
    ChatPeer& bob = Peer(8);
    for (const char* text : {"one", "two", "three"}) {
        SendText(bob.Jid(), MsgType::PeerToPeer, text);
        PumpChat([&] { return std::ranges::count(bob.Bodies(), text) == 1; });
    }

    // The archive says which fields its search takes; the client searches by the conversation's partner.
    const std::optional<Element> fields = Await(MamExtensions::RequestSupportedQueryField(bob.Client()));
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->Attribute("type"), "result");
    const Element* form = MamQuery::In(*fields) ? MamQuery::In(*fields)->Child("x", "jabber:x:data") : nullptr;
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(std::ranges::any_of(form->Children, [](const Element& field) {
        return field.Name == "field" && field.Attribute("var") == "with";
    }));

    Client->GetHistoryMessageByTimeStamp(bob.Jid(), base::DateTime(2100, 1, 1), false, 10);
    PumpChat([&] { return Events->Histories.size() == 1; });
    const std::vector<ChatMessage> all = Events->Histories.back().Messages;
    ASSERT_EQ(all.size(), 3U);
    EXPECT_EQ(TextOf(all.front()), "one");
    ASSERT_FALSE(all.front().historyId.empty());

    // Paged from a record: after it come the two later ones, before the last only the two earlier ones.
    ChatImplement::I().GetHistoryMessage(bob.Jid(), all.front().historyId, true, 10);
    PumpChat([&] { return Events->Histories.size() == 2; });
    EXPECT_TRUE(Events->Histories.back().Success) << Events->Histories.back().Error;
    EXPECT_FALSE(HasText(Events->Histories.back().Messages, "one"));
    EXPECT_TRUE(HasText(Events->Histories.back().Messages, "two"));
    EXPECT_TRUE(HasText(Events->Histories.back().Messages, "three"));
    ChatImplement::I().GetHistoryMessage(bob.Jid(), all.back().historyId, false, 10);
    PumpChat([&] { return Events->Histories.size() == 3; });
    EXPECT_EQ(Events->Histories.back().Messages.size(), 2U);
    EXPECT_FALSE(HasText(Events->Histories.back().Messages, "three"));

    // Replies to a stored message make its reply list, which pages by offset.
    bob.SendText(JidOf(7), "chat", "which way?");
    PumpChat([&] { return HasText(Events->Received, "which way?"); });
    const ChatMessage question = Events->Received.back();
    ASSERT_FALSE(question.dbid.empty());
    for (const char* text : {"north", "south"}) {
        Client->SendMessage(bob.Jid(), MsgType::PeerToPeer, PayloadHelper::CreateTextPayloadValue(text, {}), "",
                            question);
        PumpChat([&] { return std::ranges::count(bob.Bodies(), text) == 1; });
    }
    Client->GetReferenceMessage(JidOf(7), bob.Jid(), question.dbid, 0, 10);
    PumpChat([&] { return Events->References.size() == 1; });
    const auto& replies = Events->References.back();
    EXPECT_TRUE(replies.Success) << replies.Error;
    EXPECT_EQ(replies.With, bob.Jid());
    ASSERT_EQ(replies.Messages.size(), 2U);
    EXPECT_EQ(TextOf(replies.Messages[0]), "north");
    EXPECT_EQ(TextOf(replies.Messages[1]), "south");
    ASSERT_TRUE(replies.Messages[0].referPayload && replies.Messages[0].referPayload->textPayloadValue);
    EXPECT_EQ(replies.Messages[0].referPayload->textPayloadValue->content, "which way?");
    Client->GetReferenceMessage(JidOf(7), bob.Jid(), question.dbid, 1, 10);
    PumpChat([&] { return Events->References.size() == 2; });
    ASSERT_EQ(Events->References.back().Messages.size(), 1U);
    EXPECT_EQ(TextOf(Events->References.back().Messages[0]), "south");

    // The switch reads back as it was last set, either way.
    for (const bool isOn : {true, false}) {
        Client->SetStrangerSwitch(isOn);
        PumpChat([&] { return !Events->SwitchSets.empty(); });
        EXPECT_EQ(Events->SwitchSets.back(), std::make_tuple(true, isOn, std::string("switch set")));
        Client->GetStrangerSwitch();
        PumpChat([&] { return !Events->SwitchGets.empty(); });
        EXPECT_EQ(Events->SwitchGets.back(), std::make_tuple(true, isOn, std::string("success")));
        Events->SwitchSets.clear();
        Events->SwitchGets.clear();
    }
}

TEST_F(ChatClientTest, AServerThatGoesAwayIsNoticedAndTheClientComesBackWithWhatWaited)
{
    LogIn(7);
    ChatPeer& bob = Peer(8);
    test::AllowError("fail to connect to chat server");

    Server().Stop();
    RunChat(35);
    EXPECT_EQ(Events->Disconnects, 1);
    EXPECT_FALSE(Client->IsOnline());
    SendText(bob.Jid(), MsgType::PeerToPeer, "into the void");
    PumpChat([&] { return !Events->SendFailures.empty(); });
    EXPECT_EQ(Events->SendFailures.back().second, "NetWorkOffLine");

    Server().Start();
    bob.Connect();
    PumpChat([&] { return bob.IsConnected(); });
    for (const char* text : {"one", "two", "three"}) {
        bob.SendText(JidOf(7), "chat", text);
    }
    // The connects that failed while the server was away wait longer each time: the next comes within 40 s.
    const auto isBack = [&] {
        return std::ranges::any_of(Events->ReLogins, [](const auto& relogin) { return relogin.first; });
    };
    for (int i = 0; i < 70 && !isBack(); ++i) {
        RunChat(1);
        PumpChat([&] { return isBack() || !ZUB::Chat::ConnectionMgr::Instance().isReconnecting; });
    }
    ASSERT_TRUE(isBack());
    EXPECT_TRUE(Client->IsOnline());
    PumpChat([&] { return HasText(Events->Received, "three"); });
    RunChat(1);
    for (const char* text : {"one", "two", "three"}) {
        EXPECT_EQ(std::ranges::count_if(Events->Received,
                                        [&](const ChatMessage& message) { return TextOf(message) == text; }),
                  1)
            << text;
    }
    EXPECT_EQ(std::ranges::count(bob.Bodies(), "into the void"), 0);
    SendText(bob.Jid(), MsgType::PeerToPeer, "back again");
    PumpChat([&] { return std::ranges::count(bob.Bodies(), "back again") == 1; });
}

// A server that ends every session soon after it began, whatever its stage, is met with waits that double from 5 s up
// to a minute, each shorter by a random part of up to a half; a session that lived a minute is followed by a connect
// at once, and the waits begin again from the shortest. No game time passes while an attempt is under way, so the
// game time between two attempts is the wait.
TEST_F(ChatClientTest, SessionsThatEndSoonAreFollowedByWaitsThatGrowAndOneThatLivedLongByNone)
{
    test::AllowError("fail to connect to chat server");
    base::Random::Pin(11);
    ConnectRig rig;
    test::FakeChatServer& fake = rig.Fake;
    const auto started = [&] { return rig.Started(); };
    const auto ended = [&] {
        return Events->Disconnects +
               std::ranges::count_if(Events->ReLogins, [](const auto& relogin) { return !relogin.first; });
    };
    // Lets the attempt under way end, then game time pass until the next begins; the game time that passed. Every
    // attempt ends once, as a disconnect or a failed log-in, so the one under way has ended once as many have ended as
    // have begun; it may have ended already within the pump before, so no count taken now can tell.
    const auto nextWait = [&](double limit) -> std::optional<double> {
        const size_t count = started().size();
        PumpChat([&] { return ended() >= static_cast<long>(count); });
        for (double passed = 0; started().size() == count; passed += kFrame) {
            if (passed > limit) {
                return std::nullopt;
            }
            RunChat(kFrame);
        }
        return started()[count] - started()[count - 1];
    };
    // A minute of game time goes by in milliseconds: each ping is answered before the next second, or the heartbeat
    // would find the line dead.
    const auto liveLong = [&] {
        for (int second = 0; second < 61; ++second) {
            RunChat(1);
            PumpChat([] { return ZUB::Chat::HeartBeat::Instance().HeartBeatFiredIdList.empty(); });
        }
    };
    constexpr double kTolerance = 0.05;
    Client = std::make_unique<ChatClient>(Events, SaveFolder, true, true, 15, false);
    Client->Login(JidOf(7), "token", "127.0.0.1", fake.Port(), test::kChatConnectLimit);
    PumpChat([&] { return !Events->Logins.empty(); });
    ASSERT_TRUE(Events->Logins[0].first) << Events->Logins[0].second;

    std::vector<double> shares;
    for (const test::SessionEnd end :
         {test::SessionEnd::AfterFirstAnswer, test::SessionEnd::WithStreamError, test::SessionEnd::AtConnect,
          test::SessionEnd::InTls, test::SessionEnd::AtLogIn, test::SessionEnd::AtFirstRequest}) {
        SCOPED_TRACE(static_cast<int>(end));
        // A session that lives a minute, which the server then ends: the client connects again at once.
        liveLong();
        ASSERT_TRUE(Client->IsOnline());
        PumpChat([&] { return fake.Connections() == static_cast<int>(started().size()); });
        fake.EndEachSessionAt(end);
        const long disconnects = Events->Disconnects;
        const size_t count = started().size();
        const double now = base::Clock::Steady().TotalSeconds();
        fake.Write("</stream:stream>");
        PumpChat([&] { return Events->Disconnects > disconnects && started().size() > count; });
        EXPECT_NEAR(started().back(), now, 1e-9);
        // Every session from now on ends where it began, and the waits grow.
        for (const double longest : {5.0, 10.0, 20.0, 40.0, 60.0, 60.0}) {
            const std::optional<double> wait = nextWait(longest + 1);
            ASSERT_TRUE(wait) << "no connect within " << longest << " s";
            EXPECT_GE(*wait, longest / 2 - kTolerance);
            EXPECT_LE(*wait, longest + kTolerance);
            shares.push_back(*wait / longest);
        }
        // The session of the attempt under way ends as the others did; the next one the server takes as it should.
        PumpChat([&] { return fake.Connections() == static_cast<int>(started().size()); });
        fake.EndEachSessionAt(test::SessionEnd::Never);
        ASSERT_TRUE(nextWait(61));
        PumpChat([&] { return Client->IsOnline(); });
    }
    // The waits were drawn, not all the longest.
    EXPECT_TRUE(std::ranges::any_of(shares, [](double share) { return share < 0.9; }));
    EXPECT_TRUE(std::ranges::any_of(shares, [](double share) { return share > 0.6; }));

    // A first log-in that fails is tried again three times, after growing waits, and then no more.
    Client->QuitChat();
    fake.EndEachSessionAt(test::SessionEnd::AtLogIn);
    RunChat(0.3);
    const size_t before = started().size();
    const auto failures = [&] { return Events->Logins.size() + Events->ReLogins.size(); };
    // Each attempt fails once; counted from before the log-in, as a failure may come within the pump that sees its
    // attempt begin.
    const size_t failedBefore = failures();
    Client->Login(JidOf(7), "token", "127.0.0.1", fake.Port(), test::kChatConnectLimit);
    PumpChat([&] { return started().size() > before; });
    size_t attempts = 0;
    for (const double longest : {5.0, 10.0, 20.0}) {
        ++attempts;
        PumpChat([&] { return failures() >= failedBefore + attempts; });
        const size_t count = started().size();
        const double from = started().back();
        for (double passed = 0; started().size() == count; passed += kFrame) {
            ASSERT_LT(passed, longest + 1);
            RunChat(kFrame);
        }
        EXPECT_GE(started().back() - from, longest / 2 - kTolerance);
        EXPECT_LE(started().back() - from, longest + kTolerance);
    }
    PumpChat([&] { return failures() >= failedBefore + attempts + 1; });
    RunChat(90);
    EXPECT_EQ(started().size(), before + 4);
    base::Random::Pin(std::nullopt);
}

// A change of network makes a new connection, even while the old one works: at once after a session that lived a
// minute, after the back-off's wait after one that came up only seconds before.
TEST_F(ChatClientTest, AChangeOfNetworkConnectsAgainAtOnceOnlyAfterASessionThatLivedLong)
{
    base::Random::Pin(5);
    ConnectRig rig;
    test::FakeChatServer& fake = rig.Fake;
    const auto started = [&] { return rig.Started(); };
    auto network = NetworkReachability::ReachableViaLocalAreaNetwork;
    ConnectionMgr::ReadReachability = [&] { return network; };
    Client = std::make_unique<ChatClient>(Events, SaveFolder, true, true, 15, false);
    Client->Login(JidOf(7), "token", "127.0.0.1", fake.Port(), test::kChatConnectLimit);
    PumpChat([&] { return Client->IsOnline(); });

    // The network changes, and the next look at it, within 5 s, gives up the connection: the game time from there to
    // the next connect is the wait.
    const auto waitAfterChange = [&](NetworkReachability next) {
        network = next;
        const size_t count = started().size();
        for (double passed = 0; Client->IsOnline(); passed += kFrame) {
            EXPECT_LT(passed, 6);
            RunChat(kFrame);
        }
        const double givenUp = base::Clock::Steady().TotalSeconds();
        for (double passed = 0; started().size() == count; passed += kFrame) {
            EXPECT_LT(passed, 6);
            RunChat(kFrame);
        }
        const double wait = started().back() - givenUp;
        PumpChat([&] { return Client->IsOnline(); });
        return wait;
    };
    for (int second = 0; second < 61; ++second) {
        RunChat(1);
        PumpChat([] { return HeartBeat::Instance().HeartBeatFiredIdList.empty(); });
    }
    EXPECT_NEAR(waitAfterChange(NetworkReachability::ReachableViaCarrierDataNetwork), 0, 1e-9);
    RunChat(1);
    const double wait = waitAfterChange(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_GE(wait, 2.5 - 0.05);
    EXPECT_LE(wait, 5 + 0.05);
    base::Random::Pin(std::nullopt);
}

// The game may call its own reconnect as often as it likes, each frame even: every connect goes through the one
// back-off, so that two seconds of calls connect at most once, whatever came before, and the client still comes back.
TEST_F(ChatClientTest, TheGamesOwnReconnectConnectsOnlyAsTheBackoffLets)
{
    test::AllowError("fail to connect to chat server");
    base::Random::Pin(3);
    std::atomic<int> connects = 0;
    const base::LogListener listener([&](const base::LogMessage& message) {
        if (message.Text.find("Connect start!") != std::string::npos) {
            ++connects;
        }
    });
    LogIn(7);
    const auto liveLong = [&] {
        for (int second = 0; second < 61; ++second) {
            RunChat(1);
            PumpChat([] { return HeartBeat::Instance().HeartBeatFiredIdList.empty(); });
        }
    };
    struct Caller
    {
        const char* Name;
        std::function<void()> Before;
        /// The most connects that two seconds of calls may make.
        int Most;
        bool StartsTheServer = false;
    };
    const std::vector<Caller> callers = {
        {"in a session that came up a moment ago", [] {}, 0},
        {"after a session that lived a minute", liveLong, 1},
        {"after the player quit the chat", [&] { Client->QuitChat(); }, 1},
        {"while the server is away",
         [&] {
             const int disconnects = Events->Disconnects;
             Server().Stop();
             PumpChat([&] { return Events->Disconnects > disconnects; });
         },
         1, true},
    };
    for (const Caller& caller : callers) {
        SCOPED_TRACE(caller.Name);
        caller.Before();
        const int before = connects;
        for (double passed = 0; passed < 2; passed += kFrame) {
            Client->ReConnect();
            RunChat(kFrame);
        }
        EXPECT_LE(connects - before, caller.Most);
        if (caller.StartsTheServer) {
            Server().Start();
        }
        // Called on every frame, it comes back all the same, after the back-off's waits.
        for (double passed = 0; !Client->IsOnline(); passed += kFrame) {
            ASSERT_LT(passed, 70);
            Client->ReConnect();
            RunChat(kFrame);
            PumpChat([] { return !ConnectionMgr::Instance().isReconnecting; });
        }
        EXPECT_LE(connects - before, 6);
    }
    base::Random::Pin(std::nullopt);
}

TEST_F(ChatClientTest, AStreamThatEndsIsToldAtOnceAndTheClientComesBackWithTheServer)
{
    test::AllowError("fail to connect to chat server");
    const test::LogLines log;
    LogIn(7);

    // No game time passes, so no heartbeat can tell: the end of the stream does, with its reason.
    Server().Stop();
    PumpChat([&] { return Events->Disconnects == 1; });
    EXPECT_FALSE(Client->IsOnline());
    EXPECT_TRUE(log.Has("the chat server's stream ended: "));

    // The session was brief, so the reconnect waits some seconds first, and finds the server back.
    Server().Start();
    const auto isBack = [&] {
        return std::ranges::any_of(Events->ReLogins, [](const auto& relogin) { return relogin.first; });
    };
    for (int i = 0; i < 12 && !isBack(); ++i) {
        RunChat(1);
        PumpChat([&] { return isBack() || !ZUB::Chat::ConnectionMgr::Instance().isReconnecting; });
    }
    ASSERT_TRUE(isBack());
    EXPECT_EQ(Events->Disconnects, 1);
    ChatPeer& bob = Peer(8);
    SendText(bob.Jid(), MsgType::PeerToPeer, "back");
    PumpChat([&] { return std::ranges::count(bob.Bodies(), "back") == 1; });
}

TEST_F(ChatClientTest, ASessionReplacedByAnotherOfItsAccountStopsAndSaysSo)
{
    const test::LogLines log;
    LogIn(7);

    // The same character logs in elsewhere, under the same resource: the server ends this session with a conflict.
    ChatPeer& elsewhere = Peer(7);
    PumpChat([&] { return Events->Disconnects == 1; });
    EXPECT_FALSE(Client->IsOnline());
    EXPECT_TRUE(log.Has("another log-in of the account replaced this one"));
    // Neither at once nor when the reconnect's timer would have run out does a connect begin, and the other session
    // keeps the account.
    EXPECT_FALSE(ZUB::Chat::ConnectionMgr::Instance().isReconnecting);
    RunChat(12);
    PumpChat([&] { return elsewhere.Client().IsConnected(); });
    EXPECT_TRUE(Events->ReLogins.empty());
    EXPECT_EQ(Events->Disconnects, 1);
    EXPECT_FALSE(Client->IsOnline());
    const std::vector<std::string> lines = log.Lines();
    const auto replaced = std::ranges::find_if(lines, [](const std::string& line) {
        return line.find("another log-in of the account replaced this one") != std::string::npos;
    });
    EXPECT_TRUE(std::none_of(replaced, lines.end(),
                             [](const std::string& line) { return line.find("Connect start") != std::string::npos; }));
}

/// The name lookups of the chat's connects, which the test holds while it says so. A held lookup waits until the test
/// lets it go, or for as long as only a hang takes, and then finds nothing, or loopback where it is asked to; one that
/// is not held finds loopback, at the port asked or the one that the test sends them to. The lookups' threads may
/// outlive the test, so what they share is theirs too.
class HeldLookups
{
public:
    enum class AfterAHold
    {
        FindsNothing,
        FindsLoopback,
    };

    HeldLookups(bool isHeld, AfterAHold after) : m_State(std::make_shared<State>())
    {
        m_State->IsHeld = isHeld;
        ZUB::Xmpp::XmppClient::LookupHook = [state = m_State, after](const char*, const char* port,
                                                                     const addrinfo* hints, addrinfo** found) {
            std::unique_lock lock(state->Mutex);
            if (state->IsHeld) {
                ++state->Held;
                state->Changed.notify_all();
                if (!state->Changed.wait_for(lock, test::kHangLimit, [&] { return !state->IsHeld; })) {
                    ++state->RanOut;
                }
                ++state->Ended;
                if (after == AfterAHold::FindsNothing) {
                    return EAI_AGAIN;
                }
            }
            const std::string to = state->Port.empty() ? port : state->Port;
            lock.unlock();
            return getaddrinfo("127.0.0.1", to.c_str(), hints, found);
        };
    }

    /// Sends the lookups to this port on loopback, or with 0 to the port that they ask for.
    void SendTo(int port)
    {
        const std::lock_guard lock(m_State->Mutex);
        m_State->Port = port == 0 ? "" : std::to_string(port);
    }

    void Hold(bool isHeld)
    {
        const std::lock_guard lock(m_State->Mutex);
        m_State->IsHeld = isHeld;
        m_State->Changed.notify_all();
    }

    /// The lookups that were held so far.
    int Held() const { return Read(&State::Held); }
    /// The held lookups that have ended.
    int Ended() const { return Read(&State::Ended); }
    /// The held lookups that the test never let go: something waited for one.
    int RanOut() const { return Read(&State::RanOut); }

private:
    struct State
    {
        std::mutex Mutex;
        std::condition_variable Changed;
        bool IsHeld = false;
        int Held = 0;
        int Ended = 0;
        int RanOut = 0;
        std::string Port;
    };

    int Read(int State::* count) const
    {
        const std::lock_guard lock(m_State->Mutex);
        return (*m_State).*count;
    }

    std::shared_ptr<State> m_State;
};

TEST_F(ChatClientTest, ANameLookupThatNeverAnswersHoldsUpNoCallOfTheGame)
{
    // A lookup that answers only once the test lets it, or after the time that only a hang takes, and then finds
    // nothing.
    HeldLookups held(true, HeldLookups::AfterAHold::FindsNothing);
    const auto counts = [&] { return std::pair(held.Held(), held.Ended()); };
    const std::string token = Box.Get<sandbox::AccountService>().GrantCharacterToken(7);
    Client = std::make_unique<ChatClient>(Events, SaveFolder, true, true, 15, false);
    const auto logInAt = [&](const std::string& host) {
        // Log-ins closer than 200 ms are taken as one.
        RunChat(0.25);
        Client->Login(JidOf(7), token, host, Server().Port(), test::kChatConnectLimit);
    };

    // A log-in while the lookup of the one before waits: the client before is dropped, and the game goes on at once.
    logInAt("chat.q7.test");
    PumpChat([&] { return counts().first == 1; });
    logInAt("127.0.0.1");
    EXPECT_EQ(counts(), std::pair(1, 0));
    PumpChat([&] { return !Events->Logins.empty(); });
    EXPECT_TRUE(Events->Logins[0].first) << Events->Logins[0].second;

    // The game's reconnect while the log-in's lookup waits is that connect, and the end of the chat returns at once.
    logInAt("chat.q7.test");
    PumpChat([&] { return counts().first == 2; });
    Client->ReConnect();
    ChatImplement::I().Shutdown();
    EXPECT_EQ(counts(), std::pair(2, 0));
    ZUB::Xmpp::XmppClient::LookupHook = nullptr;
    held.Hold(false);
    Client.reset();
}

TEST_F(ChatClientTest, AMessageOverTheServersLimitFailsAtOnceAndTheConnectionStays)
{
    LogIn(7);
    ChatPeer& bob = Peer(8);

    // The server drops the stream of a client that sends a stanza over its limit, 256 KiB.
    const std::string tooLarge(260 * 1024, 'x');
    const std::string id = SendText(bob.Jid(), MsgType::PeerToPeer, tooLarge);
    PumpChat([&] { return !Events->SendFailures.empty() || !Events->Sent.empty(); });
    ASSERT_EQ(Events->SendFailures.size(), 1U);
    EXPECT_EQ(Events->SendFailures[0].first.id, id);
    EXPECT_EQ(Events->SendFailures[0].second, "MessageTooLarge");

    // One just under it arrives whole, on the same connection.
    const std::string large(250 * 1024, 'y');
    SendText(bob.Jid(), MsgType::PeerToPeer, large);
    PumpChat([&] { return std::ranges::count(bob.Bodies(), large) == 1; });
    PumpChat([&] { return Events->Sent.size() == 1; });
    EXPECT_EQ(Events->SendFailures.size(), 1U);
    EXPECT_EQ(Events->Disconnects, 0);
    EXPECT_TRUE(Client->IsOnline());
}

TEST_F(ChatClientTest, AnyStanzaOverTheServersLimitIsRefusedAndAnsweredAndTheConnectionStays)
{
    LogIn(7);
    ChatPeer& bob = Peer(8);
    const std::string room = MakeRoom("slipway", {7, 8});
    const std::string huge(300 * 1024, 'p');

    // A room entry with a password that long, and a query of the archive about a partner of that name.
    Client->EnterMucRoom(room, huge);
    PumpChat([&] { return !Events->Entered.empty(); });
    EXPECT_EQ(Events->Entered[0].Id, room);
    EXPECT_FALSE(Events->Entered[0].Success);
    EXPECT_EQ(Events->Entered[0].Error, "MessageTooLarge");
    Client->GetHistoryMessageByTimeStamp(huge + "@chat.q7.test", base::DateTime(2100, 1, 1), false, 10);
    PumpChat([&] { return !Events->Histories.empty(); });
    EXPECT_FALSE(Events->Histories[0].Success);
    EXPECT_EQ(Events->Histories[0].Error, "MessageTooLarge");
    const auto blocked = Await(Client->AddBlackUsersAsync({huge}));
    EXPECT_NE(blocked.ErrorCode, ZUB::Codes::CODE_SUCCEED);

    // Nothing of them was sent: the connection stays, and the same entry without them goes through.
    Client->EnterMucRoom(room, std::nullopt);
    PumpChat([&] { return Events->Entered.size() == 2; });
    EXPECT_TRUE(Events->Entered[1].Success) << Events->Entered[1].Error;
    SendText(bob.Jid(), MsgType::PeerToPeer, "still here");
    PumpChat([&] { return std::ranges::count(bob.Bodies(), "still here") == 1; });
    EXPECT_EQ(Events->Disconnects, 0);
    EXPECT_TRUE(Client->IsOnline());
}

/// Whether the session that the stall ends had lived so long that the client connects again at once, rather than
/// after a wait.
class ChatStallTest : public ChatClientTest, public ::testing::WithParamInterface<bool>
{};

INSTANTIATE_TEST_SUITE_P(Sessions, ChatStallTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Long" : "Short"; });

TEST_P(ChatStallTest, AStalledServerFreezesNoFrameAndWhatWentOutIsNeverCalledFailed)
{
    // The server's name is looked up at each connect. While the test holds the lookups, a connect waits in its lookup
    // for as long as only a hang takes, and then finds nothing; otherwise the name is loopback. A lookup that ran out
    // is one that a frame waited for.
    HeldLookups lookups(false, HeldLookups::AfterAHold::FindsNothing);
    const auto lookupCounts = [&] { return std::pair(lookups.Held(), lookups.RanOut()); };
    LogIn(7, true, sandbox::ChatService::Domain);
    if (GetParam()) {
        // As far as the client can tell, its session has lived over a minute.
        TheClock.AdvanceSeconds(ReconnectBackoff::kLongSessionSeconds + 1);
    }
    ChatPeer& bob = Peer(8);
    test::AllowError("fail to connect to chat server");

    // Some 12 MB wait behind a server that reads nothing, more than the sockets hold.
    PauseServer(true);
    std::map<std::string, std::string> textOf;
    for (int i = 0; i < 60; ++i) {
        const std::string text = "m" + std::to_string(i) + ":" + std::string(200 * 1024, 'z');
        textOf[SendText(bob.Jid(), MsgType::PeerToPeer, text)] = text;
    }
    // The heartbeat finds the line dead and connects again, and that connect is held. A frame that waited for it, or
    // for the stuck connection before it, would wait until the hold ran out: every frame must end while it is held.
    lookups.Hold(true);
    const int frames = static_cast<int>(35 / kFrame);
    const auto isConnecting = [] { return ZUB::Chat::ConnectionMgr::Instance().isReconnecting; };
    for (int frame = 0; frame < 2 * frames && (frame < frames || !isConnecting()); ++frame) {
        Step();
        Client->Update();
    }
    ASSERT_TRUE(isConnecting()) << "no connect again within 70 s of game time";
    EXPECT_EQ(Events->Disconnects, 1);
    PumpChat([&] { return lookupCounts().first > 0; });
    for (int frame = 0; frame < frames; ++frame) {
        Step();
        Client->Update();
    }
    EXPECT_EQ(lookupCounts(), std::pair(1, 0));
    lookups.Hold(false);

    // Every send is told once, as the old connection ends.
    PumpChat([&] { return Events->Sent.size() + Events->SendFailures.size() == textOf.size(); });
    std::map<std::string, std::string> reportOf;
    for (const ChatMessage& sent : Events->Sent) {
        reportOf[sent.id] = "sent";
    }
    for (const auto& [message, error] : Events->SendFailures) {
        EXPECT_TRUE(reportOf.emplace(message.id, error).second) << "told twice: " << message.id;
    }
    // The held connect gives up, as it finds no server; only then may the server go on, so that it reads what waited
    // on the old connection before a new one takes its place.
    PumpChat([&] { return !ZUB::Chat::ConnectionMgr::Instance().isReconnecting; });
    EXPECT_EQ(lookupCounts().second, 0);
    PauseServer(false);
    const auto isBack = [&] {
        return std::ranges::any_of(Events->ReLogins, [](const auto& relogin) { return relogin.first; });
    };
    for (int i = 0; i < 40 && !isBack(); ++i) {
        RunChat(1);
        PumpChat([&] { return isBack() || !ZUB::Chat::ConnectionMgr::Instance().isReconnecting; });
    }
    ASSERT_TRUE(isBack());
    // What went out arrives: read by the server from the old connection, or, where the server lost it with that
    // connection (an answer that it wrote there broke it), sent again as the new one resumes the stream.
    const auto hasArrived = [&](const std::string& text) { return std::ranges::count(bob.Bodies(), text) > 0; };
    int written = 0;
    for (const auto& [id, text] : textOf) {
        ASSERT_TRUE(reportOf.contains(id));
        if (reportOf[id] == "sent") {
            ++written;
            PumpChat([&] { return hasArrived(text); });
        }
    }
    EXPECT_GT(written, 0);
    SendText(bob.Jid(), MsgType::PeerToPeer, "after");
    PumpChat([&] { return hasArrived("after"); });
    const std::vector<std::string> bodies = bob.Bodies();
    for (const auto& [id, text] : textOf) {
        const long count = std::ranges::count(bodies, text);
        EXPECT_LE(count, 1);
        if (count > 0) {
            EXPECT_NE(reportOf[id], "NetWorkOffLine") << text.substr(0, 4) << " arrived, yet was called failed";
        }
    }
}

TEST_F(ChatClientTest, ASendThatWentOutIsNotCalledFailedWhenTheConnectionEndsBeforeItsReport)
{
    LogIn(7);
    ChatPeer& bob = Peer(8);
    SendText(bob.Jid(), MsgType::PeerToPeer, "on its way");
    // Bob has it, while its report still waits for the game's next frame; then the player quits the chat. His count
    // is read before his bodies, so that a message that comes between the two readings ends the wait at once, where
    // it waited for one more that never came.
    for (size_t seen = bob.ReceivedCount(); std::ranges::count(bob.Bodies(), "on its way") == 0;
         seen = bob.ReceivedCount()) {
        ASSERT_TRUE(bob.WaitForCount(seen + 1));
    }
    Client->QuitChat();
    PumpChat([&] { return Events->Sent.size() + Events->SendFailures.size() == 1; });
    EXPECT_EQ(Events->Sent.size(), 1U);
    EXPECT_TRUE(Events->SendFailures.empty());
    EXPECT_EQ(std::ranges::count(bob.Bodies(), "on its way"), 1);
}

TEST_F(ChatClientTest, TheApplicationsQuitClosesTheStreamProperly)
{
    const test::LogLines log;
    LogIn(7);
    ZUB::V3SDKManager::Instance().FireEvent(ZUB::V3EventType::OnApplicationQuit);
    // The stream ends with its closing tag, and the server answers with its own, after what it still had to say.
    PumpChat([&] {
        const std::vector<std::string> lines = log.Lines();
        return std::ranges::any_of(lines,
                                   [](const std::string& line) { return line.ends_with("SEND: </stream:stream>"); }) &&
               std::ranges::any_of(lines, [](const std::string& line) {
                   return line.find("RECV: ") != std::string::npos && line.ends_with("</stream:stream>");
               });
    });
    RunChat(0.3);
    EXPECT_EQ(Events->Disconnects, 0);
}

// How a drill lets the game read what comes: every frame, after a pause of the main thread (a load, a hitch), or in
// the background, where a timer reads one stanza each 100 ms.
enum class Reading
{
    EveryFrame,
    AfterAQuarterSecond,
    AfterASecond,
    InTheBackground,
};

const char* NameOf(Reading reading)
{
    switch (reading) {
    case Reading::EveryFrame:
        return "read every frame";
    case Reading::AfterAQuarterSecond:
        return "read after 250 ms";
    case Reading::AfterASecond:
        return "read after 1 s";
    case Reading::InTheBackground:
        return "read in the background";
    }
    return "";
}

class ChatQueueTest : public ChatClientTest
{
protected:
    /// Lets the game read as the drill says until the condition holds.
    void ReadUntil(Reading reading, const std::function<bool()>& condition)
    {
        if (reading == Reading::AfterAQuarterSecond || reading == Reading::AfterASecond) {
            std::this_thread::sleep_for(std::chrono::milliseconds(reading == Reading::AfterASecond ? 1000 : 250));
        }
        if (reading == Reading::InTheBackground) {
            RunInTheBackground(condition);
        }
        PumpChat(condition);
    }

    /// Pumps until the game has read all that the server sent so far: the log-in's own requests have ended, and then
    /// the answer to a ping, which the server writes behind all that it wrote before. A request's wait may end, and
    /// tell the game, before its answer is queued, so that a count of the queue taken before could still meet it.
    void ReadAllThatCame()
    {
        PumpChat([&] { return !Events->ActiveBlackLists.empty(); });
        HeartBeat::Instance().Ping();
        PumpChat([] { return HeartBeat::Instance().HeartBeatFiredIdList.empty() && ChatMsgMgr::QueuedCount() == 0; });
    }

    /// The most that the queue held, in its count of memory, since the last call; printed for the record, and never
    /// more than its bound.
    void ExpectPeakWithinTheBound(const std::string& drill)
    {
        const size_t peak = ChatMsgMgr::TakePeakBytes();
        std::printf("[ queue peak ] %s: %.2f MiB\n", drill.c_str(), static_cast<double>(peak) / (1 << 20));
        EXPECT_LE(peak, static_cast<size_t>(QEL::ClientSettings::Current().ChatQueueBytes)) << drill;
    }

    /// Counts the archived records that reached the dispatch for no query: the log names each by its query's id.
    struct StrayRecords
    {
        std::atomic<size_t> Count = 0;
        base::LogListener Listener{[this](const base::LogMessage& message) {
            if (message.Text.find("for no query of ours: stray-") != std::string::npos) {
                ++Count;
            }
        }};
    };

    /// A message that holds an archived record of the writer (none when empty), with 7,400 empty elements inside:
    /// 30 KB, which the reader counts at nearly 2 MiB, so that two fill the queue's bytes.
    static Element WrappedRecord(const std::string& to, const std::string& type, const std::string& writer, int number)
    {
        Element message("message", "jabber:client");
        message.SetAttribute("to", to).SetAttribute("type", type);
        Element& result = message.Add("result", "urn:xmpp:mam:2");
        result.SetAttribute("queryid", "stray-" + std::to_string(number)).SetAttribute("id", std::to_string(number));
        Element& stored = result.Add("forwarded", "urn:xmpp:forward:0").Add("message", "jabber:client");
        stored.SetAttribute("type", "chat").SetAttribute("to", to);
        if (!writer.empty()) {
            stored.SetAttribute("from", writer);
        }
        for (int child = 0; child < 7400; ++child) {
            stored.Add("a");
        }
        return message;
    }
};

// A player's messages that wrap an archived record, whoever the record names as its writer (no one, the server, the
// account itself), are the player's: they fill the queue as anything else, the connection waits for room, and every
// one reaches the dispatch, which ignores them, with what the player sends next.
TEST_F(ChatQueueTest, WrappedRecordsOfAPlayerEndNoConnectionAndAllArrive)
{
    StrayRecords stray;
    LogIn(7);
    ChatPeer& bob = Peer(8);
    const std::string room = MakeRoom("quay", {7, 8});
    Client->EnterMucRoom(room, std::nullopt);
    PumpChat([&] { return !Events->Entered.empty(); });
    ASSERT_TRUE(Events->Entered.back().Success) << Events->Entered.back().Error;
    JoinRoom(bob, room);
    const struct
    {
        const char* Name;
        std::string Writer;
    } writers[] = {{"no writer", ""}, {"the domain", "chat.q7.test"}, {"the own account", JidOf(7) + "/q7"}};
    const struct
    {
        const char* Name;
        std::string To;
        std::string Type;
    } paths[] = {{"private", JidOf(7), "chat"}, {"through a room", room, "groupchat"}};
    int number = 0;
    for (const Reading reading : {Reading::AfterAQuarterSecond, Reading::AfterASecond, Reading::InTheBackground}) {
        for (const auto& path : paths) {
            for (const auto& writer : writers) {
                const std::string drill = std::string(writer.Name) + ", " + path.Name + ", " + NameOf(reading);
                SCOPED_TRACE(drill);
                PumpChat([] { return ChatMsgMgr::QueuedCount() == 0; });
                ChatMsgMgr::TakePeakBytes();
                stray.Count = 0;
                const size_t count = reading == Reading::InTheBackground ? 6 : 3;
                for (size_t i = 0; i < count; ++i) {
                    bob.Send(WrappedRecord(path.To, path.Type, writer.Writer, ++number));
                }
                const std::string after = "after " + drill;
                bob.SendText(path.To, path.Type, after);
                ReadUntil(reading, [&] { return HasText(Events->Received, after) || Events->Disconnects > 0; });
                EXPECT_EQ(Events->Disconnects, 0);
                EXPECT_EQ(stray.Count, count);
                EXPECT_TRUE(Client->IsOnline());
                ExpectPeakWithinTheBound(drill);
                if (Events->Disconnects > 0) {
                    return;
                }
            }
        }
    }
}

// The server's answers fill the queue and go on past it in the same read, with another player's messages behind
// them: the connection reads no more until the game has taken half, and all of them arrive.
TEST_F(ChatQueueTest, WhatCameBehindAFullQueueArrivesAndTheConnectionStays)
{
    QEL::ClientSettings settings = QEL::ClientSettings::Current();
    settings.ChatQueueLimit = 100;
    QEL::ClientSettings::Apply(settings);
    LogIn(7);
    ChatPeer& bob = Peer(8);
    ReadAllThatCame();
    ChatMsgMgr::TakePeakBytes();
    const uint64_t arrived = ChatMsgMgr::ArrivedCount();
    for (int i = 0; i < 101; ++i) {
        std::string id;
        ASSERT_TRUE(ChatImplement::I().SendPing(id));
    }
    // The last answer finds the queue full; the messages come behind it.
    test::BlockUntil([] { return ChatMsgMgr::IsWaitingForRoom(); });
    EXPECT_EQ(ChatMsgMgr::QueuedCount(), 100U);
    for (int i = 0; i < 5; ++i) {
        bob.SendText(JidOf(7), "chat", "behind " + std::to_string(i));
    }
    // They come meanwhile, and wait in the socket.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(ChatMsgMgr::QueuedCount(), 100U);
    PumpChat([&] {
        return std::ranges::count_if(Events->Received, [](const ChatMessage& message) {
                   return TextOf(message).starts_with("behind ");
               }) == 5;
    });
    EXPECT_EQ(Events->Disconnects, 0);
    EXPECT_EQ(ChatMsgMgr::ArrivedCount() - arrived, 106U);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(TextOf(Events->Received.at(Events->Received.size() - 5 + i)), "behind " + std::to_string(i));
    }
    ExpectPeakWithinTheBound("101 answers, then 5 messages, with a queue of 100");
}

// A page of the archive comes whole, however long and however costly its records, whether the game reads every frame
// or pauses after asking, and also where the queue holds only a part of it.
TEST_F(ChatQueueTest, AnArchivePageOfAnyLengthArrivesWhole)
{
    LogIn(7);
    const struct
    {
        const char* Name;
        int32_t Writer;
        int Count;
        size_t Size;
    } pages[] = {{"400 short records", 8, 400, 8}, {"50 records of 25 KB", 9, 50, 25'000}};
    for (const auto& page : pages) {
        ChatPeer& writer = Peer(page.Writer);
        for (int i = 0; i < page.Count; ++i) {
            std::string text = "record " + std::to_string(i) + " ";
            text.resize(std::max(text.size(), page.Size), 'x');
            writer.SendText(JidOf(7), "chat", text);
        }
        PumpChat([&] {
            return std::ranges::count_if(Events->Received, [&](const ChatMessage& message) {
                       return message.from == writer.Jid();
                   }) == page.Count;
        });
        for (const size_t limit : {size_t{5000}, size_t{100}}) {
            for (const Reading reading : {Reading::EveryFrame, Reading::AfterASecond}) {
                const std::string drill =
                    std::string(page.Name) + ", a queue of " + std::to_string(limit) + ", " + NameOf(reading);
                SCOPED_TRACE(drill);
                ChatMsgMgr::SetLimit(limit, static_cast<size_t>(QEL::ClientSettings::Current().ChatQueueBytes));
                ChatMsgMgr::TakePeakBytes();
                const size_t before = Events->Histories.size();
                Client->GetHistoryMessageByTimeStamp(writer.Jid(), base::DateTime(2100, 1, 1), false, page.Count);
                ReadUntil(reading, [&] { return Events->Histories.size() > before; });
                ExpectPeakWithinTheBound(drill);
                const auto& history = Events->Histories.back();
                EXPECT_TRUE(history.Success) << history.Error;
                ASSERT_EQ(history.Messages.size(), static_cast<size_t>(page.Count));
                for (int i = 0; i < page.Count; ++i) {
                    EXPECT_TRUE(TextOf(history.Messages[i]).starts_with("record " + std::to_string(i) + " ")) << i;
                }
                EXPECT_EQ(Events->Disconnects, 0);
            }
        }
    }
}

// One player fills half the queue, with a costly message through a shared room and 40 small private ones, while the
// game pauses: the room entry, the member list and the room's refusal of a message still come, each as itself.
TEST_F(ChatQueueTest, WhatTheGameAskedOfARoomArrivesBehindAPlayersBurst)
{
    LogIn(7);
    ChatPeer& bob = Peer(8);
    const std::string shared = MakeRoom("plaza", {7, 8});
    const std::string other = MakeRoom("dock", {7});
    const std::string closed = MakeRoom("vault", {8});
    Client->EnterMucRoom(shared, std::nullopt);
    PumpChat([&] { return !Events->Entered.empty(); });
    JoinRoom(bob, shared);
    const auto fill = [&] {
        // A message of 30 KB whose 7,400 empty elements the reader counts at nearly 2 MiB.
        Element costly("message", "jabber:client");
        costly.SetAttribute("to", shared).SetAttribute("type", "groupchat");
        costly.AddText("body",
                       PayloadHelper::CreatePayload(PayloadHelper::CreateTextPayloadValue("costly", {}), "")->ToJson());
        Element& filler = costly.Add("x", "urn:q7:filler");
        for (int child = 0; child < 7400; ++child) {
            filler.Add("a");
        }
        bob.Send(std::move(costly));
        for (int i = 0; i < 40; ++i) {
            bob.SendText(JidOf(7), "chat", "small " + std::to_string(i));
        }
    };
    for (const Reading reading : {Reading::AfterAQuarterSecond, Reading::AfterASecond}) {
        SCOPED_TRACE(NameOf(reading));
        PumpChat([] { return ChatMsgMgr::QueuedCount() == 0; });
        ChatMsgMgr::TakePeakBytes();
        const size_t entered = Events->Entered.size();
        const size_t lists = Events->MemberLists.size();
        const size_t failures = Events->SendFailures.size();
        fill();
        // The burst is in before the game asks, and the answers come behind it.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        Client->EnterMucRoom(other, std::nullopt);
        Client->GetMucRoomMember(shared);
        const std::string refused = SendText(closed, MsgType::PeerToGroup, "let me in");
        const auto isRefused = [&] {
            return std::ranges::any_of(Events->SendFailures.begin() + static_cast<ptrdiff_t>(failures),
                                       Events->SendFailures.end(),
                                       [&](const auto& failure) { return failure.first.id == refused; });
        };
        ReadUntil(reading, [&] {
            return Events->Entered.size() > entered && Events->MemberLists.size() > lists && isRefused();
        });
        EXPECT_TRUE(Events->Entered.back().Success) << Events->Entered.back().Error;
        EXPECT_EQ(Events->Entered.back().Id, other);
        EXPECT_TRUE(Events->MemberLists.back().Success) << Events->MemberLists.back().Error;
        EXPECT_FALSE(Events->Members.back().empty());
        EXPECT_EQ(Events->Disconnects, 0);
        ExpectPeakWithinTheBound(NameOf(reading));
        Client->LeaveMucRoom(other);
        PumpChat([&] { return !Events->Left.empty() && Events->Left.back().Id == other; });
    }
}

// Seven players flood the game with directed presences while it does not read; another player's three messages
// meanwhile all arrive, behind the flood, and the connection stays.
TEST_F(ChatQueueTest, APresenceFloodOfSevenPlayersLosesNoOneElsesMessages)
{
    LogIn(7);
    std::vector<ChatPeer*> flooders;
    for (int32_t character = 8; character < 15; ++character) {
        flooders.push_back(&Peer(character));
    }
    ChatPeer& carol = Peer(15);
    ReadAllThatCame();
    ChatMsgMgr::TakePeakBytes();
    const uint64_t arrived = ChatMsgMgr::ArrivedCount();
    constexpr int kPresences = 1500;
    std::vector<std::thread> floods;
    for (ChatPeer* flooder : flooders) {
        floods.emplace_back([flooder] {
            for (int i = 0; i < kPresences; ++i) {
                Element presence("presence", "jabber:client");
                presence.SetAttribute("to", JidOf(7) + "/q7");
                presence.AddText("status", "flood " + std::to_string(i));
                flooder->Send(std::move(presence));
            }
        });
    }
    for (int i = 0; i < 3; ++i) {
        carol.SendText(JidOf(7), "chat", "meanwhile " + std::to_string(i));
    }
    for (std::thread& flood : floods) {
        flood.join();
    }
    // The game does not read while the flood comes.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    PumpChat([&] {
        return std::ranges::count_if(Events->Received, [](const ChatMessage& message) {
                   return TextOf(message).starts_with("meanwhile ");
               }) == 3;
    });
    EXPECT_EQ(Events->Disconnects, 0);
    EXPECT_TRUE(Client->IsOnline());
    // Everything of the flood that the server passed on arrives too, and by then the queue has held no more than it
    // may.
    PumpChat([&] { return ChatMsgMgr::ArrivedCount() - arrived >= 7 * kPresences + 3; });
    ExpectPeakWithinTheBound("seven players' presence flood");
}

// In the background the game takes a few stanzas a second, and a flood fills the queue meanwhile, so that the
// connection reads nothing until the game has taken half of it. The server ends a connection that takes nothing of
// what it sends for a while (a real server after 180 s, here after 1 s, with a queue of 200 that the background takes
// half of in 10 s), and what it held for the connection would be lost with it: the stream is resumed, and all of the
// flood arrives, in order, without a disconnection. The background lasts until the resume, which is what the drill
// is about, and the game then reads in the foreground.
TEST_F(ChatQueueTest, AFloodInTheBackgroundKeepsTheServerWritingAndLosesNothing)
{
    std::atomic<int> resumes = 0;
    const base::LogListener listener([&](const base::LogMessage& message) {
        if (message.Text.find("the chat's stream was resumed") != std::string::npos) {
            ++resumes;
        }
    });
    Server().Stop();
    Server().SetUnlimited({JidOf(8)});
    Server().SetSendLimit(std::chrono::seconds(1));
    Server().Start();
    QEL::ClientSettings settings = QEL::ClientSettings::Current();
    settings.ChatQueueLimit = 200;
    QEL::ClientSettings::Apply(settings);
    LogIn(7);
    ChatPeer& bob = Peer(8);
    PumpChat([] { return ChatMsgMgr::QueuedCount() == 0; });
    ChatMsgMgr::TakePeakBytes();
    // More than the sockets on both sides hold, so that the server keeps the rest for the connection.
    constexpr int kCount = 250;
    const std::string filler(40'000, 'x');
    Client->OnApplicationPause(true);
    for (int i = 0; i < kCount; ++i) {
        bob.SendText(JidOf(7), "chat", "flood " + std::to_string(i) + " " + filler);
    }
    // The frames run as the clock does, until the server has ended the held connection and the stream is resumed.
    RunUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::duration<double>(kFrame));
            return resumes > 0 || Events->Disconnects > 0;
        },
        600);
    Client->OnApplicationPause(false);
    const auto flood = [&] {
        std::vector<std::string> texts;
        for (const ChatMessage& message : Events->Received) {
            if (TextOf(message).starts_with("flood ")) {
                texts.push_back(TextOf(message).substr(0, TextOf(message).find(' ', 6)));
            }
        }
        return texts;
    };
    PumpChat([&] { return flood().size() == kCount || Events->Disconnects > 0; });
    EXPECT_EQ(Events->Disconnects, 0);
    const std::vector<std::string> texts = flood();
    ASSERT_EQ(texts.size(), static_cast<size_t>(kCount));
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(texts[i], "flood " + std::to_string(i));
    }
    EXPECT_GE(resumes, 1);
    ExpectPeakWithinTheBound("a flood of 250 messages of 40 KB while the game is in the background");
}

/// The sockets of this process that are connected to that port of the loopback address.
std::vector<int> SocketsTo(int port)
{
    std::vector<int> found;
    for (int fd = 0; fd < 4096; ++fd) {
        sockaddr_in peer{};
        socklen_t size = sizeof peer;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) == 0 && peer.sin_family == AF_INET &&
            ntohs(peer.sin_port) == port) {
            found.push_back(fd);
        }
    }
    return found;
}

// The line breaks under a connection that is up, here by shutting the client's own end of its socket. The client
// resumes its stream on a new connection, and what either side had sent and the other had not counted goes again:
// the room entry that the game asked for before the break arrives, what another player said meanwhile arrives once
// each, the game's own message reaches him once, and the game hears of no disconnection.
TEST_F(ChatQueueTest, AConnectionThatBreaksIsResumedAndLosesNothing)
{
    ChatPeer& bob = Peer(8);
    const std::string room = MakeRoom("harbour", {7});
    const std::vector<int> before = SocketsTo(Server().Port());
    LogIn(7);
    std::vector<int> client;
    std::ranges::set_difference(SocketsTo(Server().Port()), before, std::back_inserter(client));
    ASSERT_EQ(client.size(), 1U);
    PumpChat([] { return ChatMsgMgr::QueuedCount() == 0; });

    Client->EnterMucRoom(room, std::nullopt);
    SendText(bob.Jid(), MsgType::PeerToPeer, "across the break");
    PumpChat([&] { return !Events->Sent.empty(); });
    ::shutdown(client[0], SHUT_RDWR);
    for (int i = 0; i < 5; ++i) {
        bob.SendText(JidOf(7), "chat", "meanwhile " + std::to_string(i));
    }
    const auto meanwhile = [&] {
        return std::ranges::count_if(
            Events->Received, [](const ChatMessage& message) { return TextOf(message).starts_with("meanwhile "); });
    };
    PumpChat([&] { return (!Events->Entered.empty() && meanwhile() >= 5) || Events->Disconnects > 0; });
    EXPECT_EQ(Events->Disconnects, 0);
    ASSERT_FALSE(Events->Entered.empty());
    EXPECT_TRUE(Events->Entered.back().Success) << Events->Entered.back().Error;
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(HasText(Events->Received, "meanwhile " + std::to_string(i))) << i;
    }
    PumpChat([&] { return std::ranges::count(bob.Bodies(), "across the break") > 0; });
    // Anything sent twice would have come by now, behind what came after it.
    bob.SendText(JidOf(7), "chat", "after");
    PumpChat([&] { return HasText(Events->Received, "after"); });
    // The resumed stream takes a stanza of any size that the server allows.
    const std::string large(50'000, 'l');
    SendText(bob.Jid(), MsgType::PeerToPeer, large);
    PumpChat([&] { return std::ranges::count(bob.Bodies(), large) > 0 || Events->Disconnects > 0; });
    EXPECT_EQ(Events->Disconnects, 0);
    EXPECT_EQ(meanwhile(), 5);
    EXPECT_EQ(std::ranges::count(bob.Bodies(), "across the break"), 1);
}

// The line breaks, and the resume comes only once the server has given the session up (here after 2 s, a real
// server after ten minutes): it refuses the resume with its count of the client's stanzas. The fresh session that
// follows enters the room again; the server had counted all that the client wrote before the break, so nothing goes
// twice; what the game asked for while the resume waited fails with its reason, and the session goes on.
TEST_F(ChatQueueTest, AResumeThatTheServerRefusesEntersTheRoomAgainAndSendsNothingTwice)
{
    // The resume's connect looks the server's name up, and the test holds that lookup past the server's hibernation.
    HeldLookups lookups(false, HeldLookups::AfterAHold::FindsLoopback);
    Server().Stop();
    Server().SetHibernation(std::chrono::seconds(2));
    Server().Start();
    ChatPeer& bob = Peer(8);
    const std::string room = MakeRoom("harbour", {7, 8});
    const std::vector<int> before = SocketsTo(Server().Port());
    LogIn(7, true, sandbox::ChatService::Domain);
    std::vector<int> client;
    std::ranges::set_difference(SocketsTo(Server().Port()), before, std::back_inserter(client));
    ASSERT_EQ(client.size(), 1U);
    Client->EnterMucRoom(room, std::nullopt);
    PumpChat([&] { return !Events->Entered.empty(); });
    ASSERT_TRUE(Events->Entered.back().Success) << Events->Entered.back().Error;
    JoinRoom(bob, room);
    SendText(bob.Jid(), MsgType::PeerToPeer, "before the break");
    SendText(room, MsgType::PeerToGroup, "to the room before the break");
    PumpChat([&] {
        return std::ranges::count(bob.Bodies(), "before the break") == 1 &&
               std::ranges::count(bob.Bodies(), "to the room before the break") == 1;
    });
    test::AllowError("fail to connect to chat server");

    lookups.Hold(true);
    ::shutdown(client[0], SHUT_RDWR);
    PumpChat([&] { return lookups.Held() > 0; });
    Client->GetMucRoomMember(room);
    // Past the server's hibernation, on its own clock.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    lookups.Hold(false);
    const auto wasReEntered = [&] {
        return std::ranges::any_of(Events->ReEntered, [&](const auto& entry) { return entry.Id == room; });
    };
    for (const auto limit = std::chrono::steady_clock::now() + test::kHangLimit;
         !(wasReEntered() && !Events->MemberLists.empty());) {
        ASSERT_LT(std::chrono::steady_clock::now(), limit) << "no fresh session in time";
        RunChat(kFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(Events->Disconnects, 1);
    EXPECT_TRUE(Events->ReEntered.back().Success) << Events->ReEntered.back().Error;
    EXPECT_FALSE(Events->MemberLists.back().Success);
    EXPECT_FALSE(Events->MemberLists.back().Error.empty());
    bob.SendText(room, "groupchat", "to the fresh session");
    PumpChat([&] { return HasText(Events->Received, "to the fresh session"); });
    SendText(bob.Jid(), MsgType::PeerToPeer, "after the break");
    PumpChat([&] { return std::ranges::count(bob.Bodies(), "after the break") == 1; });
    EXPECT_EQ(std::ranges::count(bob.Bodies(), "before the break"), 1);
    EXPECT_EQ(std::ranges::count(bob.Bodies(), "to the room before the break"), 1);
    EXPECT_TRUE(Events->SendFailures.empty());
    ZUB::Xmpp::XmppClient::LookupHook = {};
}

/// A loopback relay of one connection between the chat client and the server, which the test cuts: once told to, it
/// reads what the client writes and drops it, so that it never reaches the server, and then it closes both ends, as
/// a line that breaks after the client's write and before the server's read.
class CuttingRelay
{
public:
    explicit CuttingRelay(int serverPort) : m_ServerPort(serverPort)
    {
        m_Listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        if (::bind(m_Listener, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(m_Listener, 1) != 0 ||
            ::getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            throw std::runtime_error("the relay cannot listen");
        }
        m_Port = ntohs(address.sin_port);
        m_Thread = std::jthread([this](const std::stop_token& stop) { Run(stop); });
    }
    ~CuttingRelay()
    {
        m_Thread.request_stop();
        m_Thread = {};
        for (const int socket : {m_Listener, m_Client, m_Server}) {
            if (socket >= 0) {
                ::close(socket);
            }
        }
    }
    CuttingRelay(const CuttingRelay&) = delete;
    CuttingRelay& operator=(const CuttingRelay&) = delete;

    int Port() const { return m_Port; }
    /// From now on the client's bytes reach nobody.
    void Swallow() { m_IsSwallowing = true; }
    size_t Swallowed() const { return m_Swallowed; }
    /// Closes both ends; what the relay swallowed is lost with them.
    void Cut() { m_IsCut = true; }
    bool IsCut() const { return m_IsClosed; }

private:
    void Run(const std::stop_token& stop)
    {
        std::array<char, 65536> buffer{};
        while (!stop.stop_requested() && !m_IsClosed) {
            if (m_IsCut && m_Client >= 0) {
                ::shutdown(m_Client, SHUT_RDWR);
                ::shutdown(m_Server, SHUT_RDWR);
                m_IsClosed = true;
                break;
            }
            std::vector<pollfd> polled;
            if (m_Client < 0) {
                polled.push_back({.fd = m_Listener, .events = POLLIN, .revents = 0});
            } else {
                polled.push_back({.fd = m_Client, .events = POLLIN, .revents = 0});
                polled.push_back({.fd = m_Server, .events = POLLIN, .revents = 0});
            }
            if (::poll(polled.data(), polled.size(), 20) <= 0) {
                continue;
            }
            if (m_Client < 0) {
                m_Client = ::accept(m_Listener, nullptr, nullptr);
                m_Server = ::socket(AF_INET, SOCK_STREAM, 0);
                sockaddr_in address{};
                address.sin_family = AF_INET;
                address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                address.sin_port = htons(static_cast<uint16_t>(m_ServerPort));
                if (::connect(m_Server, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
                    m_IsClosed = true;
                }
                continue;
            }
            for (const pollfd& ready : polled) {
                if ((ready.revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
                    continue;
                }
                const ssize_t read = ::recv(ready.fd, buffer.data(), buffer.size(), 0);
                if (read <= 0) {
                    m_IsCut = true;
                    break;
                }
                const bool isFromClient = ready.fd == m_Client;
                if (isFromClient && m_IsSwallowing) {
                    m_Swallowed += static_cast<size_t>(read);
                    continue;
                }
                const int to = isFromClient ? m_Server : m_Client;
                for (ssize_t written = 0; written < read;) {
                    const ssize_t sent =
                        ::send(to, buffer.data() + written, static_cast<size_t>(read - written), MSG_NOSIGNAL);
                    if (sent <= 0) {
                        m_IsCut = true;
                        break;
                    }
                    written += sent;
                }
            }
        }
    }

    const int m_ServerPort;
    int m_Port = 0;
    int m_Listener = -1;
    int m_Client = -1;
    int m_Server = -1;
    std::atomic<bool> m_IsSwallowing = false;
    std::atomic<size_t> m_Swallowed = 0;
    std::atomic<bool> m_IsCut = false;
    std::atomic<bool> m_IsClosed = false;
    std::jthread m_Thread;
};

// The line breaks after the client wrote a private message and one to a room, and before the server read them; the
// resume comes only once the server has given the session up, and it refuses it with its count, which leaves both
// out. The fresh session enters the room again and sends each once: neither is lost without a word, nor does either
// reach its reader twice, and what the server had counted before the cut does not go again.
TEST_F(ChatQueueTest, WhatTheServerNeverReadIsSentOnceAfterItRefusesTheResume)
{
    Server().Stop();
    Server().SetHibernation(std::chrono::seconds(2));
    Server().Start();
    CuttingRelay relay(Server().Port());
    // The first connect goes through the relay; the resume's lookup is held past the server's hibernation, and then
    // goes to the server itself.
    HeldLookups lookups(false, HeldLookups::AfterAHold::FindsLoopback);
    lookups.SendTo(relay.Port());
    ChatPeer& bob = Peer(8);
    const std::string room = MakeRoom("harbour", {7, 8});
    LogIn(7, true, sandbox::ChatService::Domain);
    Client->EnterMucRoom(room, std::nullopt);
    PumpChat([&] { return !Events->Entered.empty(); });
    ASSERT_TRUE(Events->Entered.back().Success) << Events->Entered.back().Error;
    JoinRoom(bob, room);
    SendText(bob.Jid(), MsgType::PeerToPeer, "before the cut");
    PumpChat([&] { return std::ranges::count(bob.Bodies(), "before the cut") == 1; });
    ReadAllThatCame();
    test::AllowError("fail to connect to chat server");

    lookups.Hold(true);
    lookups.SendTo(0);
    relay.Swallow();
    SendText(bob.Jid(), MsgType::PeerToPeer, "in the cut");
    SendText(room, MsgType::PeerToGroup, "to the room in the cut");
    PumpChat([&] { return relay.Swallowed() > 0 && Events->Sent.size() >= 3; });
    // Both messages lie in one write or two behind each other, of some hundreds of bytes each.
    const size_t swallowed = relay.Swallowed();
    PumpChat([&] { return relay.Swallowed() > swallowed || relay.Swallowed() >= 400; });
    relay.Cut();
    PumpChat([&] { return lookups.Held() > 0; });
    // Past the server's hibernation, on its own clock.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    lookups.Hold(false);
    const auto wasReEntered = [&] {
        return std::ranges::any_of(Events->ReEntered, [&](const auto& entry) { return entry.Id == room; });
    };
    const auto isSettled = [&](const std::string& text) {
        return std::ranges::count(bob.Bodies(), text) > 0 ||
               std::ranges::any_of(Events->SendFailures,
                                   [&](const auto& failure) { return TextOf(failure.first) == text; });
    };
    // The reconnect waits on the game's clock.
    for (const auto limit = std::chrono::steady_clock::now() + test::kHangLimit;
         !(wasReEntered() && isSettled("in the cut") && isSettled("to the room in the cut"));) {
        ASSERT_LT(std::chrono::steady_clock::now(), limit) << "no fresh session in time";
        RunChat(kFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(Events->Disconnects, 1);
    EXPECT_TRUE(Events->ReEntered.back().Success) << Events->ReEntered.back().Error;
    // Anything sent twice would have come by now, behind what comes after it.
    SendText(bob.Jid(), MsgType::PeerToPeer, "after the cut");
    PumpChat([&] { return std::ranges::count(bob.Bodies(), "after the cut") == 1; });
    bob.SendText(room, "groupchat", "from the room after the cut");
    PumpChat([&] { return HasText(Events->Received, "from the room after the cut"); });
    EXPECT_EQ(std::ranges::count(bob.Bodies(), "before the cut"), 1);
    EXPECT_EQ(std::ranges::count(bob.Bodies(), "in the cut"), 1) << "the server counted it not";
    EXPECT_EQ(std::ranges::count(bob.Bodies(), "to the room in the cut"), 1);
    for (const auto& [message, error] : Events->SendFailures) {
        ADD_FAILURE() << TextOf(message) << " told failed: " << error;
    }
    ZUB::Xmpp::XmppClient::LookupHook = {};
}

// A player may send messages of up to the server's limit, 256 KiB, which the server relays as they are: of empty
// elements, each of a few bytes, such a message would take many times its size in memory. The client drops each as it
// reads it, says so in the log, and the connection goes on with what follows.
TEST_F(ChatClientTest, APlayersMessageThatWouldCostManyTimesItsSizeIsDroppedAndTheConnectionStays)
{
    const test::LogLines dropped("dropped a stanza of the chat server");
    LogIn(7);
    ChatPeer& bob = Peer(8);
    const base::Ptr<Payload> payload =
        PayloadHelper::CreatePayload(PayloadHelper::CreateTextPayloadValue("heavy", {}), "");
    for (int i = 0; i < 5; ++i) {
        Element message("message", "jabber:client");
        message.SetAttribute("to", JidOf(7))
            .SetAttribute("type", "chat")
            .SetAttribute("id", "heavy" + std::to_string(i));
        message.AddText("body", payload->ToJson());
        Element& filler = message.Add("x", "urn:q7:filler");
        for (int child = 0; child < 60000; ++child) {
            filler.Add("a");
        }
        ASSERT_LT(message.ToXml().size(), size_t{256} << 10);
        bob.Send(std::move(message));
    }
    bob.SendText(JidOf(7), "chat", "light");
    PumpChat([&] { return HasText(Events->Received, "light"); });
    EXPECT_FALSE(HasText(Events->Received, "heavy"));
    EXPECT_EQ(Events->Disconnects, 0);
    EXPECT_TRUE(Client->IsOnline());
    EXPECT_EQ(dropped.Lines().size(), 5U);
}

TEST_F(ChatClientTest, AnotherOccupantsExitFromARoomEntersItNotAgain)
{
    LogIn(7);
    const std::string room = MakeRoom("quay", {7, 8, 9, 10, 11});
    Client->EnterMucRoom(room, std::nullopt);
    PumpChat([&] { return !Events->Entered.empty(); });
    ASSERT_TRUE(Events->Entered[0].Success) << Events->Entered[0].Error;

    // Others come and go: the room tells of each who leaves.
    for (int32_t character : {9, 10, 11}) {
        ChatPeer& guest = Peer(character);
        JoinRoom(guest, room);
        Element away("presence", "jabber:client");
        away.SetAttribute("to", room + "/" + guest.Client().Settings().UserName).SetAttribute("type", "unavailable");
        guest.Send(away);
    }
    ChatPeer& last = Peer(8);
    JoinRoom(last, room);
    last.SendText(room, "groupchat", "they are gone");
    PumpChat([&] { return HasText(Events->Received, "they are gone"); });
    RunChat(0.5);
    EXPECT_TRUE(Events->ReEntered.empty());
}

// A server that sends the user away from a room: the user's own exit, told by its nickname or by the room's mark of
// the user's own presence, enters the room again; another occupant's does not.
TEST_F(ChatClientTest, TheClientsOwnExitFromARoomEntersItAgain)
{
    const base::TemporaryFolder folder;
    const sandbox::ChatCertificates certificates = sandbox::WriteChatCertificates(folder.Root(), {"chat.q7.test"});
    test::FakeChatServer fake(certificates);
    QEL::ClientSettings settings = QEL::ClientSettings::Current();
    settings.ChatAuthorityFile = certificates.AuthorityFile;
    QEL::ClientSettings::Apply(settings);
    Client = std::make_unique<ChatClient>(Events, SaveFolder, true, true, 15, false);
    Client->Login(JidOf(7), "token", "127.0.0.1", fake.Port(), test::kChatConnectLimit);
    PumpChat([&] { return !Events->Logins.empty(); });
    ASSERT_TRUE(Events->Logins[0].first) << Events->Logins[0].second;

    const std::string room = RoomJid("quay");
    const std::string own = room + "/" + ChatImplement::I().GetSelfNickNameInMucRoom();
    const auto entries = [&] {
        std::vector<std::string> ids;
        for (const Element& stanza : fake.Received()) {
            if (stanza.Name == "presence" && stanza.Attribute("to") == own && !stanza.HasAttribute("type")) {
                ids.push_back(stanza.Attribute("id"));
            }
        }
        return ids;
    };
    const auto answerEntry = [&](size_t count) {
        PumpChat([&] { return entries().size() == count; });
        fake.Write("<presence from='" + own + "' id='" + entries().back() +
                   "'><x xmlns='http://jabber.org/protocol/muc#user'><status code='110'/></x></presence>");
    };
    Client->EnterMucRoom(room, std::nullopt);
    answerEntry(1);
    fake.Write("<message from='" + room + "' type='groupchat'><subject/></message>");
    PumpChat([&] { return !Events->Entered.empty() && Client->GetSessionList().contains(room); });

    const std::string userMark = "<x xmlns='http://jabber.org/protocol/muc#user'><status code='307'/>";
    fake.Write("<presence from='" + room + "/gateway2|q7|9' type='unavailable'>" + userMark + "</x></presence>");
    fake.Write("<presence from='" + own + "' type='unavailable'>" + userMark + "</x></presence>");
    answerEntry(2);
    PumpChat([&] { return Events->ReEntered.size() == 1; });
    fake.Write("<presence from='" + room + "/renamed' type='unavailable'>" + userMark +
               "<status code='110'/></x></presence>");
    answerEntry(3);
    PumpChat([&] { return Events->ReEntered.size() == 2; });
    RunChat(0.3);
    EXPECT_EQ(entries().size(), 3U);
    EXPECT_EQ(Events->ReEntered.size(), 2U);
    EXPECT_TRUE(Events->ReEntered[0].Success);
}

TEST_F(ChatClientTest, ARefusedEntryWithoutATextSaysItsCondition)
{
    LogIn(7);
    // Only members enter; the server refuses anyone else with its condition alone, no text.
    const std::string room = MakeRoom("locker", {8});
    Client->EnterMucRoom(room, std::nullopt);
    PumpChat([&] { return !Events->Entered.empty(); });
    EXPECT_FALSE(Events->Entered[0].Success);
    EXPECT_EQ(Events->Entered[0].Error, "RegistrationRequired");
}

std::string MailAnnouncement(const std::string& type)
{
    const base::Ptr<Payload> payload = base::New<Payload>();
    payload->payloadTypeInString = "mail";
    payload->payloadTypeInEnum = PayloadType::MailType;
    payload->mailAnnouncePayloadValue = base::New<MailAnnouncePayloadValue>();
    payload->mailAnnouncePayloadValue->message_type = type;
    payload->mailAnnouncePayloadValue->present_mail_group_jid = "mailgroup1@conference.chat.q7.test";
    payload->mailAnnouncePayloadValue->lost_mails = std::vector<ZUB::LostMail>{{.nmid = 5, .box_id = 1}};
    return payload->ToJson();
}

Element NoticeMessage(const std::string& to, const std::string& type, const std::string& body)
{
    Element message("message", "jabber:client");
    message.SetAttribute("to", to).SetAttribute("type", type).SetAttribute("id", "topping_notice_changed");
    Element& result = message.Add("result", "urn:xmpp:toping_notice");
    result.AddText("exist", "true");
    result.AddText("body", body);
    return message;
}

/// A refusal of the message with that id, as its addressee or the server would write it: with a body or without one.
Element Refusal(const std::string& to, const std::string& id, const std::string& condition, bool withBody)
{
    Element message("message", "jabber:client");
    message.SetAttribute("to", to).SetAttribute("type", "error").SetAttribute("id", id);
    if (withBody) {
        message.AddText("body",
                        PayloadHelper::CreatePayload(PayloadHelper::CreateTextPayloadValue("x", {}), "")->ToJson());
    }
    Element& error = message.Add("error");
    error.SetAttribute("type", "cancel").SetAttribute("code", "405");
    error.Add(condition, "urn:ietf:params:xml:ns:xmpp-stanzas");
    // The server's own text of a mute, which is no standard text.
    error.AddText("text", "you are muted");
    return message;
}

TEST_F(ChatClientTest, AnErrorRefusesAMessageOnlyFromWhereItWentAndOnlyOnce)
{
    LogIn(7);
    ChatPeer& bob = Peer(8);
    ChatPeer& mallory = Peer(9);
    const std::string self = JidOf(7) + "/q7";
    const std::string id = SendText(bob.Jid(), MsgType::PeerToPeer, "for bob");
    PumpChat([&] { return Events->Sent.size() == 1 && std::ranges::count(bob.Bodies(), "for bob") == 1; });

    // Mallory writes errors with the id of the message that bob has, and with an id that no one sent; what mallory
    // says after them comes after them.
    mallory.Send(Refusal(self, id, "not-acceptable", true));
    mallory.Send(Refusal(self, id, "not-acceptable", false));
    mallory.Send(Refusal(self, "no-such-id", "not-acceptable", false));
    mallory.SendText(JidOf(7), "chat", "mallory is done");
    PumpChat([&] { return HasText(Events->Received, "mallory is done"); });
    EXPECT_TRUE(Events->SendFailures.empty());

    // Bob's refusal counts, once, for the message as it was sent, with the reason that bob gave.
    bob.Send(Refusal(self, id, "not-acceptable", false));
    bob.Send(Refusal(self, id, "forbidden", false));
    bob.SendText(JidOf(7), "chat", "bob is done");
    PumpChat([&] { return HasText(Events->Received, "bob is done"); });
    ASSERT_EQ(Events->SendFailures.size(), 1U);
    EXPECT_EQ(Events->SendFailures[0].first.id, id);
    EXPECT_EQ(Events->SendFailures[0].first.to, bob.Jid());
    EXPECT_EQ(TextOf(Events->SendFailures[0].first), "for bob");
    EXPECT_EQ(Events->SendFailures[0].second, "NotAcceptable");
    EXPECT_FALSE(HasText(Events->Received, "x"));
}

TEST_F(ChatClientTest, TheServersOwnRefusalsReachTheGameAsTheFailureOfTheirMessage)
{
    LogIn(7);
    ChatPeer& bob = Peer(8);
    const std::string room = MakeRoom("jetty", {7, 8});

    // A message to a room that the client did not enter.
    const std::string toRoom = SendText(room, MsgType::PeerToGroup, "nobody hears");
    PumpChat([&] { return !Events->SendFailures.empty(); });
    EXPECT_EQ(Events->SendFailures[0].first.id, toRoom);
    EXPECT_FALSE(Events->SendFailures[0].second.empty());

    // A message to a player who blocked the sender.
    Element block("iq", "jabber:client");
    block.SetAttribute("type", "set").SetAttribute("id", "block-alice");
    block.Add("add", "urn:xmpp:add:private:chat:blacklist").AddText("user", JidOf(7));
    bob.Send(block);
    PumpChat([&] {
        return std::ranges::any_of(bob.Received(), [](const Element& stanza) {
            return stanza.Name == "iq" && stanza.Attribute("id") == "block-alice";
        });
    });
    const std::string toBob = SendText(bob.Jid(), MsgType::PeerToPeer, "blocked");
    PumpChat([&] { return Events->SendFailures.size() == 2; });
    EXPECT_EQ(Events->SendFailures[1].first.id, toBob);
    EXPECT_EQ(Events->SendFailures[1].second, "the recipient does not take your messages");
    EXPECT_EQ(std::ranges::count(bob.Bodies(), "blocked"), 0);

    // The same block, met privately through a room where both are.
    Client->EnterMucRoom(room, std::nullopt);
    PumpChat([&] { return !Events->Entered.empty(); });
    JoinRoom(bob, room);
    const std::string toBobInRoom =
        SendText(room + "/" + bob.Client().Settings().UserName, MsgType::PeerToPeer, "blocked here too");
    PumpChat([&] { return Events->SendFailures.size() == 3; });
    EXPECT_EQ(Events->SendFailures[2].first.id, toBobInRoom);
    EXPECT_EQ(Events->SendFailures[2].second, "the recipient does not take your messages");
    EXPECT_EQ(std::ranges::count(bob.Bodies(), "blocked here too"), 0);
}

TEST_F(ChatClientTest, WhatOnlyTheServerMaySayCountsOnlyFromTheServer)
{
    LogIn(7);
    ChatPeer& mallory = Peer(9);
    int refreshes = 0;
    int joins = 0;
    ZUB::V3SDKManager& hub = ZUB::V3SDKManager::Instance();
    hub.RegisterEvent(ZUB::V3EventType::RefreshMail, [&](const ZUB::EventArgs&) { ++refreshes; }, this);
    hub.RegisterEvent(ZUB::V3EventType::GroupMemberAdd, [&](const ZUB::EventArgs&) { ++joins; }, this);

    Server().Announce(JidOf(7), MailAnnouncement("NewMailToUser"));
    PumpChat([&] { return refreshes == 1; });

    const std::string room = MakeRoom("plaza", {7, 9});
    Client->EnterMucRoom(room, std::nullopt);
    PumpChat([&] { return !Events->Entered.empty(); });
    JoinRoom(mallory, room);
    const std::string forgedNotice =
        PayloadHelper::CreatePayload(PayloadHelper::CreateTextPayloadValue("obey", {}), "")->ToJson();
    for (const std::string& to : {JidOf(7), room}) {
        const std::string type = to == room ? "groupchat" : "chat";
        Element mail("message", "jabber:client");
        mail.SetAttribute("to", to).SetAttribute("type", type);
        mail.AddText("body", MailAnnouncement("MailGroupMemberAdd"));
        mallory.Send(mail);
        mallory.Send(NoticeMessage(to, type, forgedNotice));
    }
    // A query's records are asked for by an id that anyone can guess; those that come from elsewhere do not count.
    const std::string probe = ChatImplement::I().NextQueryID();
    const std::string guessed = "queryID" + std::to_string(std::stoi(probe.substr(7)) + 1);
    Element forged("message", "jabber:client");
    forged.SetAttribute("to", JidOf(7));
    Element& result = forged.Add("result", "urn:xmpp:mam:2");
    result.SetAttribute("queryid", guessed).SetAttribute("id", "forged");
    Element& forwarded = result.Add("forwarded", "urn:xmpp:forward:0");
    forwarded.Add("delay", "urn:xmpp:delay").SetAttribute("stamp", "2026-01-01T00:00:00Z");
    Element& stored = forwarded.Add("message", "jabber:client");
    stored.SetAttribute("type", "chat").SetAttribute("from", JidOf(8)).SetAttribute("to", JidOf(7));
    stored.AddText("body", forgedNotice);
    mallory.Send(forged);
    // A forger's words reach the log as they read: a mark that turns the direction of the text is shown, not obeyed.
    const test::LogLines strays("archived records came for no query of ours");
    Element lying = forged;
    lying.Children.front().SetAttribute("queryid", "q [chat] \u202eforged");
    mallory.Send(lying);
    mallory.SendText(JidOf(7), "chat", "that is all");
    // Everything waits in the queue until the client is pumped, so the query is open when the forgery is read.
    PumpUntil([&] { return ZUB::Chat::ChatMsgMgr::QueuedCount() >= 6; });
    Client->GetHistoryMessageByTimeStamp(JidOf(8), base::DateTime(2100, 1, 1), false, 10);
    PumpChat([&] { return HasText(Events->Received, "that is all") && !Events->Histories.empty(); });

    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(joins, 0);
    EXPECT_TRUE(Events->Notices.empty());
    EXPECT_TRUE(Events->Histories.back().Messages.empty());
    EXPECT_FALSE(HasText(Events->Received, "obey"));
    EXPECT_THAT(strays.Lines(), testing::Contains(testing::HasSubstr(R"(of ours: q [chat] \u202eforged (18 bytes))")));

    // The server's own notice is heard, and asked for again it is the same.
    Server().SetStickyNotice(room, forgedNotice);
    PumpChat([&] { return !Events->Notices.empty(); });
    ASSERT_EQ(Events->Notices.back().Notices.size(), 1U);
    Client->GetStickyAnnouncementMessage(room);
    PumpChat([&] { return Events->Notices.size() == 2; });
    ASSERT_EQ(Events->Notices.back().Notices.size(), 1U);
    EXPECT_EQ(Events->Notices.back().Notices[0]->From, room);

    // A notice that is no payload is dropped whole: neither its push nor the answer to a request is reported.
    constexpr const char* kNoPayload = "the sticky notice is no payload";
    test::ExpectError(kNoPayload);
    Server().SetStickyNotice(room, "not a payload");
    PumpChat([&] { return test::CountErrors(kNoPayload) == 1; });
    Client->GetStickyAnnouncementMessage(room);
    PumpChat([&] { return test::CountErrors(kNoPayload) == 2; });
    EXPECT_EQ(Events->Notices.size(), 2U);
    const std::string later =
        PayloadHelper::CreatePayload(PayloadHelper::CreateTextPayloadValue("fair winds", {}), "")->ToJson();
    Server().SetStickyNotice(room, later);
    PumpChat([&] { return Events->Notices.size() >= 3; });
    EXPECT_EQ(Events->Notices.size(), 3U);
    ASSERT_EQ(Events->Notices.back().Notices.size(), 1U);
    EXPECT_EQ(Events->Notices.back().Notices[0]->AnnounceInfo->textPayloadValue->content, "fair winds");
    hub.UnregisterListener(this);
}

// A room's voice is only the room's: a player who writes a group's message straight to the client, with a body, a
// subject or neither, is no room, and an occupant who claims the user's own exit from the room is no room either.
TEST_F(ChatClientTest, OnlyARoomSpeaksAsARoom)
{
    LogIn(7);
    const std::string room = MakeRoom("harbour", {7, 8, 9});
    Client->EnterMucRoom(room, std::nullopt);
    PumpChat([&] { return !Events->Entered.empty(); });
    ASSERT_TRUE(Events->Entered[0].Success) << Events->Entered[0].Error;
    // The room's own bodiless message on the entry, its subject, makes its session.
    PumpChat([&] { return Client->GetSessionList().contains(room); });
    ChatPeer& mallory = Peer(9);
    JoinRoom(mallory, room);
    ChatPeer& bob = Peer(8);
    JoinRoom(bob, room);
    std::atomic<int> dropped = 0;
    const base::LogListener listener([&](const base::LogMessage& message) {
        if (message.Text.find("which is no room; it is dropped") != std::string_view::npos) {
            ++dropped;
        }
    });

    const std::string self = JidOf(7) + "/q7";
    const auto groupMessage = [&](const std::string& to, const std::string& text, const std::string& subject) {
        Element message("message", "jabber:client");
        message.SetAttribute("to", to).SetAttribute("type", "groupchat");
        if (!text.empty()) {
            message.AddText(
                "body", PayloadHelper::CreatePayload(PayloadHelper::CreateTextPayloadValue(text, {}), "")->ToJson());
        }
        if (!subject.empty()) {
            message.AddText("subject", subject);
        }
        return message;
    };
    struct Forgery
    {
        const char* Name;
        Element Stanza;
    };
    const std::vector<Forgery> forgeries = {
        {"a group's message straight to the client", groupMessage(self, "as a room", "")},
        {"a group's message with a subject", groupMessage(self, "as a room too", "a title")},
        {"a group's bodiless message, a room's subject", groupMessage(self, "", "a title")},
        {"a group's bodiless message without a subject", groupMessage(self, "", "")},
    };
    for (const Forgery& forgery : forgeries) {
        mallory.Send(forgery.Stanza);
    }
    // What the room passes on is the room's, whoever wrote it.
    mallory.SendText(room, "groupchat", "through the room");
    Element away("presence", "jabber:client");
    away.SetAttribute("to", room + "/" + mallory.Client().Settings().UserName).SetAttribute("type", "unavailable");
    away.Add("x", "http://jabber.org/protocol/muc#user").Add("status").SetAttribute("code", "110");
    mallory.Send(away);
    // The room tells every occupant of the exit alike; once bob has heard of it, so has the client.
    const std::string malloryInRoom = room + "/" + mallory.Client().Settings().UserName;
    PumpChat([&] {
        return std::ranges::any_of(bob.Received(), [&](const Element& stanza) {
            return stanza.Name == "presence" && stanza.Attribute("from") == malloryInRoom &&
                   stanza.Attribute("type") == "unavailable";
        });
    });
    bob.SendText(JidOf(7), "chat", "that is all");
    PumpChat([&] { return HasText(Events->Received, "that is all"); });
    RunChat(0.5);

    EXPECT_EQ(dropped, std::ssize(forgeries));
    EXPECT_TRUE(HasText(Events->Received, "through the room"));
    EXPECT_FALSE(HasText(Events->Received, "as a room"));
    EXPECT_FALSE(HasText(Events->Received, "as a room too"));
    EXPECT_FALSE(Client->GetSessionList().contains(mallory.Jid()));
    EXPECT_TRUE(Client->GetSessionList().contains(room));
    EXPECT_TRUE(Events->ReEntered.empty());
}

// An occupant who speaks privately through the room is that occupant, and the answer goes back to it the same way.
TEST_F(ChatClientTest, AnOccupantsPrivateMessageIsTheOccupantsAndItsAnswerReachesIt)
{
    LogIn(7);
    const std::string room = MakeRoom("cove", {7, 8});
    Client->EnterMucRoom(room, std::nullopt);
    PumpChat([&] { return !Events->Entered.empty(); });
    ChatPeer& bob = Peer(8);
    JoinRoom(bob, room);
    const std::string bobInRoom = room + "/" + bob.Client().Settings().UserName;
    bob.SendText(room + "/" + ChatImplement::I().GetSelfNickNameInMucRoom(), "chat", "just between us");
    PumpChat([&] { return HasText(Events->Received, "just between us"); });
    const ChatMessage& heard = Events->Received.back();
    EXPECT_EQ(heard.from, bobInRoom);
    EXPECT_EQ(heard.messageType, MsgType::PeerToPeer);
    EXPECT_TRUE(Client->GetSessionList().contains(bobInRoom));

    SendText(heard.from, MsgType::PeerToPeer, "agreed");
    PumpChat([&] {
        return std::ranges::any_of(bob.Received(), [&](const Element& stanza) {
            return stanza.Name == "message" && stanza.Attribute("type") == "chat" &&
                   stanza.Attribute("from") == room + "/" + ChatImplement::I().GetSelfNickNameInMucRoom();
        });
    });
    EXPECT_TRUE(Events->SendFailures.empty());
}

TEST_F(ChatClientTest, FailedLogInsEndWithTheirCauseAndTheTrafficLogHoldsNoSecret)
{
    test::AllowError("fail to connect to chat server");
    const test::LogLines log;
    const auto logged = [&](const std::string& text) { return log.Has(text); };
    Client = std::make_unique<ChatClient>(Events, SaveFolder, true, false, 15, false);
    const auto tryLogIn = [&](const std::string& token) {
        const size_t before = Events->Logins.size();
        Client->Login(JidOf(7), token, "127.0.0.1", Server().Port(), test::kChatConnectLimit);
        PumpChat([&] { return Events->Logins.size() > before; });
        RunChat(0.3);
        return Events->Logins.back();
    };
    const std::string token = Box.Get<sandbox::AccountService>().GrantCharacterToken(7);

    EXPECT_EQ(tryLogIn("stolen-token"), std::make_pair(false, std::string("连接至聊天服失败!!!")));
    EXPECT_TRUE(logged("not-authorized"));

    const base::TemporaryFolder elsewhere;
    QEL::ClientSettings settings = QEL::ClientSettings::Current();
    const std::string authority = settings.ChatAuthorityFile;
    settings.ChatAuthorityFile = sandbox::WriteChatCertificates(elsewhere.Root(), {"chat.q7.test"}).AuthorityFile;
    QEL::ClientSettings::Apply(settings);
    EXPECT_FALSE(tryLogIn(token).first);
    EXPECT_TRUE(logged("certificate"));
    settings.ChatAuthorityFile = authority;
    QEL::ClientSettings::Apply(settings);

    const std::string password = "harbour-secret";
    EXPECT_TRUE(tryLogIn(token).first);
    Client->EnterMucRoom(MakeRoom("vault", {7}), password);
    PumpChat([&] { return !Events->Entered.empty(); });
    EXPECT_TRUE(logged("SEND: <auth"));
    EXPECT_TRUE(logged("<password>******</password>"));
    EXPECT_FALSE(logged(token));
    EXPECT_FALSE(logged(password));

    Client->QuitChat();
    RunChat(0.3);
    Server().Stop();
    EXPECT_FALSE(tryLogIn(token).first);
    EXPECT_TRUE(logged("refused"));
}

} // namespace

namespace {

TEST_F(ChatClientTest, AfterQuittingNothingBringsTheConnectionBack)
{
    LogIn(7);
    Client->QuitChat();
    EXPECT_FALSE(Client->IsOnline());
    ZUB::V3SDKManager::Instance().FireEvent(ZUB::V3EventType::OnApplicationEnterForeground);
    RunChat(70);
    EXPECT_TRUE(Events->ReLogins.empty());
    EXPECT_EQ(Events->Logins.size(), 1U);
    EXPECT_EQ(Events->Disconnects, 0);
    EXPECT_FALSE(Client->IsOnline());
}

TEST_F(ChatClientTest, ALogInAsAnotherCharacterKeepsNothingOfTheOneBefore)
{
    // The first character's session goes up to the server at its next log-in, and its blacklist is activated.
    LogIn(7);
    ChatPeer& bob = Peer(8);
    SendText(bob.Jid(), MsgType::PeerToPeer, "ahoy");
    PumpChat([&] { return !Events->Sent.empty(); });
    Client->QuitChat();
    ChatImplement::I().FlushSessionFile();
    RunChat(0.3);
    LogIn(7);
    PumpChat([] { return ChatImplement::I().IsSessionListUploaded(); });
    Client->SetBlackList(kGame, {"12"});
    PumpChat([] { return ChatImplement::I().IsBlackListActive(); });
    // A message for the first character waits, unread, when the second logs in.
    PumpChat([] { return ChatMsgMgr::QueuedCount() == 0; });
    bob.SendText(JidOf(7), "chat", "for the first only");
    PumpUntil([] { return ChatMsgMgr::QueuedCount() > 0; });
    // Time passes without a pump, as log-ins are spaced.
    Step(0.3F);
    ASSERT_GT(ChatMsgMgr::QueuedCount(), 0U);

    Events = base::New<ChatEvents>();
    LogIn(9);
    EXPECT_FALSE(ChatImplement::I().IsSessionListUploaded());
    EXPECT_FALSE(ChatImplement::I().IsBlackListActive());
    PumpChat([&] { return !Events->ActiveBlackLists.empty(); });
    RunChat(0.3);
    EXPECT_FALSE(ChatImplement::I().IsBlackListActive());
    EXPECT_FALSE(HasText(Events->Received, "for the first only"));
    EXPECT_FALSE(Client->GetSessionList().contains(bob.Jid()));

    // The second character's messages go out as its own, not only as the server stamps them.
    std::string sent;
    std::mutex sentMutex;
    const base::LogListener listener([&](const base::LogMessage& message) {
        if (message.Text.find("from the second") != std::string::npos) {
            const std::lock_guard lock(sentMutex);
            sent += message.Text;
        }
    });
    SendText(bob.Jid(), MsgType::PeerToPeer, "from the second");
    PumpChat([&] { return std::ranges::count(bob.Bodies(), "from the second") == 1; });
    PumpChat([&] { return !Events->Sent.empty(); });
    EXPECT_TRUE(Events->SendFailures.empty());
    const std::lock_guard lock(sentMutex);
    EXPECT_NE(sent.find("SEND: <message"), std::string::npos) << sent;
    EXPECT_NE(sent.find("from=\"" + JidOf(9) + "\""), std::string::npos) << sent;
    EXPECT_EQ(sent.find(JidOf(7)), std::string::npos) << sent;
}

TEST_F(ChatClientTest, APartnerWhoGoesAwayIsNoRoomToEnterAgain)
{
    LogIn(7);
    ChatPeer& bob = Peer(8);
    const std::string room = MakeRoom("dock", {7});
    Client->EnterMucRoom(room, std::string("key"));
    PumpChat([&] { return !Events->Entered.empty(); });
    bob.SendText(JidOf(7), "chat", "bye");
    PumpChat([&] { return HasText(Events->Received, "bye"); });

    std::mutex sentMutex;
    std::vector<std::string> sent;
    const base::LogListener listener([&](const base::LogMessage& message) {
        if (message.Text.find("SEND: <presence") != std::string_view::npos) {
            const std::lock_guard lock(sentMutex);
            sent.emplace_back(message.Text);
        }
    });
    Element away("presence", "jabber:client");
    away.SetAttribute("to", JidOf(7)).SetAttribute("type", "unavailable");
    bob.Send(away);
    bob.SendText(JidOf(7), "chat", "gone");
    PumpChat([&] { return HasText(Events->Received, "gone"); });
    RunChat(0.5);
    EXPECT_TRUE(Events->ReEntered.empty());
    const std::lock_guard lock(sentMutex);
    EXPECT_TRUE(std::ranges::none_of(
        sent, [&](const std::string& line) { return line.find("to=\"" + bob.Jid()) != std::string::npos; }));
}

} // namespace

namespace {

TEST_F(ChatClientTest, TheShortLogInTakesTheCharacterOfTheSdkAndTheServerOfTheNameService)
{
    Client = std::make_unique<ChatClient>(Events, SaveFolder, true, false, 15, false);
    std::vector<bool> announced;
    ZUB::V3SDKManager::Instance().RegisterEvent(
        "ChatHandlerOnLogin", [&](const ZUB::EventArgs& args) { announced.push_back(std::any_cast<bool>(args.at(0))); },
        this);
    Client->Login(test::kChatConnectLimit);
    ASSERT_EQ(Events->Logins.size(), 1U);
    EXPECT_EQ(Events->Logins.back(), std::make_pair(false, std::string("gameid error")));

    StartSdk();
    Client->Login(test::kChatConnectLimit);
    EXPECT_EQ(Events->Logins.back(), std::make_pair(false, std::string("characterId error")));
    Hub().CharacterInfo.CharacterId = "7";
    Client->Login(test::kChatConnectLimit);
    EXPECT_EQ(Events->Logins.back(), std::make_pair(false, std::string("password error")));

    ZUB::GlobalUtil::sCharacterJwtToken = Box.Get<sandbox::AccountService>().GrantCharacterToken(7);
    Client->Login(test::kChatConnectLimit);
    PumpChat([&] { return Events->Logins.size() == 4; });
    EXPECT_TRUE(Events->Logins.back().first) << Events->Logins.back().second;
    EXPECT_EQ(ChatImplement::I().GetChatAccount(), JidOf(7));
    EXPECT_EQ(announced, (std::vector<bool>{false, false, false, true}));
    ZUB::V3SDKManager::Instance().UnregisterEvent("ChatHandlerOnLogin", this);
    ZUB::GlobalUtil::sCharacterJwtToken.clear();
}

} // namespace
