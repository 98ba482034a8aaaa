#include "base/files/File.h"
#include "base/time/Clock.h"
#include "sdk/chat/ChatMsgMgr.h"
#include "sdk/hub/V3SDKManager.h"
#include "support/sdk/ChatTest.h"

namespace {

using namespace ZUB::Chat;
using test::ChatEvents;
using test::ChatPeer;
using ZUB::Xmpp::Element;

class ChatClientTest : public test::ChatTest
{
protected:
    static std::string TextOf(const ChatMessage& message)
    {
        return message.payload && message.payload->textPayloadValue ? message.payload->textPayloadValue->content : "";
    }

    static bool HasText(const std::vector<ChatMessage>& messages, const std::string& text)
    {
        return std::ranges::any_of(messages, [&](const ChatMessage& message) { return TextOf(message) == text; });
    }

    std::string SendText(const std::string& to, MsgType type, const std::string& text)
    {
        return Client->SendMessage(to, type, PayloadHelper::CreateTextPayloadValue(text, {}), "");
    }

    ChatPeer& Peer(int32_t character)
    {
        Peers.push_back(std::make_unique<ChatPeer>(Box, character));
        ChatPeer& peer = *Peers.back();
        peer.Connect();
        PumpChat([&] { return peer.IsConnected(); });
        return peer;
    }

    void JoinRoom(ChatPeer& peer, const std::string& room)
    {
        Element presence("presence", "jabber:client");
        presence.SetAttribute("to", room + "/" + peer.Client().Settings().UserName);
        presence.Add("x", "http://jabber.org/protocol/muc").Add("history").SetAttribute("maxchars", "0");
        peer.Send(presence);
        PumpChat([&] {
            return std::ranges::any_of(peer.Received(), [&](const Element& stanza) {
                return stanza.Name == "presence" &&
                       stanza.Attribute("from").starts_with(room + "/" + peer.Client().Settings().UserName);
            });
        });
    }

    std::vector<std::unique_ptr<ChatPeer>> Peers;
};

TEST_F(ChatClientTest, TwoPlayersTalkPrivatelyAndInARoomAndTheirSessionsSurviveARestart)
{
    LogIn(7);
    ChatPeer& bob = Peer(8);

    SendText(bob.Jid(), MsgType::PeerToPeer, "ahoy bob");
    PumpChat([&] { return !Events->Sent.empty(); });
    PumpChat([&] { return std::ranges::count(bob.Bodies(), "ahoy bob") == 1; });
    bob.SendText(JidOf(7), "chat", "ahoy alice");
    PumpChat([&] { return HasText(Events->Received, "ahoy alice"); });
    const ChatMessage& fromBob = Events->Received.back();
    EXPECT_EQ(fromBob.from, bob.Jid());
    EXPECT_EQ(fromBob.messageType, MsgType::PeerToPeer);
    EXPECT_FALSE(fromBob.dbid.empty());
    EXPECT_GT(fromBob.timeStamp, base::Clock::UtcNow().Ticks() - 600'000'000);

    const std::string room = RoomJid("harbour");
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

} // namespace
