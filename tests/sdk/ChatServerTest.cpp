// The sandbox's chat server as a hostile player meets it: other names for an account, rooms that are not theirs,
// reply lists of conversations that they had no part in, and what the server's process inherits from its host.

#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/files/TemporaryFolder.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "core/settings/ClientSettings.h"
#include "sandbox/accounts/AccountService.h"
#include "sandbox/http/HttpHost.h"
#include "sandbox/mail/MailService.h"
#include "sandbox/time/ServerClock.h"
#include "sdk/chat/PayloadHelper.h"
#include "sdk/dispatch/ThreadManager.h"
#include "sdk/hub/V3SDKManager.h"
#include "support/base/BlockUntil.h"
#include "support/core/SandboxProgram.h"
#include "support/sdk/ChatTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using test::ChatPeer;
using ZUB::Xmpp::ConnectFault;
using ZUB::Xmpp::Element;

class ChatServerTest : public test::ChatTest
{
protected:
    /// Connects a peer and waits until the connect has ended, either way.
    ChatPeer& Connect(std::unique_ptr<ChatPeer> made)
    {
        Peers.push_back(std::move(made));
        ChatPeer& peer = *Peers.back();
        peer.Connect();
        PumpChat([&] { return peer.IsDone(); });
        return peer;
    }

    ChatPeer& Peer(int32_t character) { return Connect(std::make_unique<ChatPeer>(Box, character)); }

    std::string Token(int32_t character) { return Box.Get<sandbox::AccountService>().GrantCharacterToken(character); }

    ChatPeer& Online(int32_t character)
    {
        ChatPeer& peer = Peer(character);
        EXPECT_TRUE(peer.IsConnected()) << character;
        return peer;
    }

    /// Waits for the first stanza that the peer received and that meets the condition.
    Element WaitFor(ChatPeer& peer, const std::function<bool(const Element&)>& condition)
    {
        std::optional<Element> found;
        PumpChat([&] {
            for (const Element& stanza : peer.Received()) {
                if (condition(stanza)) {
                    found = stanza;
                    return true;
                }
            }
            return false;
        });
        return *found;
    }

    Element Answer(ChatPeer& peer, const std::string& id)
    {
        return WaitFor(peer, [&](const Element& stanza) { return stanza.Attribute("id") == id; });
    }

    /// The error's condition, such as "forbidden"; empty for a stanza that is no error.
    static std::string Condition(const Element& stanza)
    {
        const Element* error = stanza.Attribute("type") == "error" ? stanza.Child("error") : nullptr;
        return error && !error->Children.empty() ? error->Children.front().Name : "";
    }

    /// The server's answer to a ping of the peer's.
    Element Ping(ChatPeer& peer)
    {
        const std::string id = ZUB::Xmpp::XmppClient::NewId();
        Element iq("iq", "jabber:client");
        iq.SetAttribute("type", "get").SetAttribute("id", id).SetAttribute("to", sandbox::ChatService::Domain);
        iq.Add("ping", "urn:xmpp:ping");
        peer.Send(iq);
        return Answer(peer, id);
    }

    /// Starts a peer's connect and waits until the account service holds the check of its token.
    ChatPeer& HeldAtTheCheck(int32_t character)
    {
        Peers.push_back(std::make_unique<ChatPeer>(Box, character));
        ChatPeer& peer = *Peers.back();
        Box.Http().SetFault("/chat/auth", sandbox::HttpFault::Stall, 1);
        peer.Connect();
        PumpChat([&] { return Box.Http().StalledCount() == 1; });
        return peer;
    }

    /// Enters the room under that nickname; gives the room's answer, the peer's own presence or an error.
    Element Enter(ChatPeer& peer, const std::string& room, const std::string& nick,
                  const std::optional<std::string>& password = std::nullopt)
    {
        const std::string id = ZUB::Xmpp::XmppClient::NewId();
        Element presence("presence", "jabber:client");
        presence.SetAttribute("to", room + "/" + nick).SetAttribute("id", id);
        Element& muc = presence.Add("x", "http://jabber.org/protocol/muc");
        if (password) {
            muc.AddText("password", *password);
        }
        muc.Add("history").SetAttribute("maxchars", "0");
        peer.Send(presence);
        return Answer(peer, id);
    }

    static Element Text(const std::string& to, const std::string& type, const std::string& text,
                        const std::string& thread = "")
    {
        Element message("message", "jabber:client");
        message.SetAttribute("to", to).SetAttribute("type", type).SetAttribute("id", ZUB::Xmpp::XmppClient::NewId());
        if (!thread.empty()) {
            message.SetAttribute("tid", thread);
        }
        message.AddText("body", PayloadOf(text));
        return message;
    }

    /// A text message's body, as the client writes it.
    static std::string PayloadOf(const std::string& text)
    {
        using ZUB::Chat::PayloadHelper;
        return PayloadHelper::CreatePayload(PayloadHelper::CreateTextPayloadValue(text, {}), "")->ToJson();
    }

    static std::string TextOf(const Element& message)
    {
        const base::Ptr<ZUB::Chat::Payload> payload = ZUB::Chat::Payload::FromJson(message.ChildText("body"));
        return payload && payload->textPayloadValue ? payload->textPayloadValue->content : "";
    }

    /// The message with that text that the peer received.
    Element Received(ChatPeer& peer, const std::string& text)
    {
        return WaitFor(peer, [&](const Element& stanza) { return stanza.Name == "message" && TextOf(stanza) == text; });
    }

    struct Replies
    {
        std::string Error;
        std::vector<std::string> Texts;
    };

    /// The reply list of a thread, as the peer reads it: the texts, or the error's condition.
    Replies RepliesTo(ChatPeer& peer, const std::string& thread)
    {
        const std::string id = ZUB::Xmpp::XmppClient::NewId();
        const std::string queryId = "query-" + id;
        Element iq("iq", "jabber:client");
        iq.SetAttribute("type", "get").SetAttribute("id", id).SetAttribute("to", peer.Jid());
        Element& query = iq.Add("query", "urn:xmpp:mam:2:reply");
        query.SetAttribute("queryid", queryId);
        Element& form = query.Add("x", "jabber:x:data");
        form.SetAttribute("type", "submit");
        form.Add("field").SetAttribute("var", "with").AddText("value", thread);
        peer.Send(iq);
        const Element answer = Answer(peer, id);
        Replies replies{.Error = Condition(answer)};
        for (const Element& stanza : peer.Received()) {
            const Element* result = stanza.Child("result", "urn:xmpp:mam:2:reply");
            const Element* forwarded = result ? result->Child("forwarded", "urn:xmpp:forward:0") : nullptr;
            const Element* kept = forwarded ? forwarded->Child("message") : nullptr;
            if (kept && result->Attribute("queryid") == queryId) {
                replies.Texts.push_back(TextOf(*kept));
            }
        }
        return replies;
    }

    std::vector<std::unique_ptr<ChatPeer>> Peers;
};

// A log-in is the account's only while its password is the character token that the gateway gave out for that very
// character, still unexpired; every other name or password is refused with the protocol's own failure.
TEST_F(ChatServerTest, OnlyTheTokenThatTheGatewayGaveTheCharacterLogsItIn)
{
    auto& accounts = Box.Get<sandbox::AccountService>();
    const std::string token = Token(8);
    const std::string gameToken = accounts.GrantGameToken(8);
    const std::string othersToken = Token(9);
    struct LogIn
    {
        const char* Name;
        std::string User;
        std::string Password;
        bool IsTaken;
    };
    const std::string eight = "gateway2|q7|8";
    const std::vector<LogIn> logIns = {
        {"the character's own token", eight, token, true},
        {"a wrong password", eight, "not the token", false},
        {"the token cut short", eight, token.substr(0, token.size() - 1), false},
        {"another character's token", eight, othersToken, false},
        {"the character's token for the game server", eight, gameToken, false},
        {"an unknown character with a token", "gateway2|q7|424242", token, false},
        {"an unknown character with a made-up one", "gateway2|q7|424242", "424242", false},
        {"an empty password", eight, "", false},
        {"an empty user", "", token, false},
        {"the id with a leading zero", "gateway2|q7|08", token, false},
        {"the id with zeros", "gateway2|q7|0008", token, false},
        {"another game", "gateway2|other|8", token, false},
        {"the id with a sign", "gateway2|q7|+8", token, false},
        {"a bar after the id", "gateway2|q7|8|", token, false},
        {"no game", "gateway2||8", token, false},
        {"another id", "gateway2|q7|9", token, false},
        {"an id beyond 32 bits that wraps to it", "gateway2|q7|4294967304", token, false},
        {"no gateway", "q7|8", token, false},
        {"the other character's own token", "gateway2|q7|9", othersToken, true},
    };
    for (const LogIn& logIn : logIns) {
        ChatPeer& peer = Connect(std::make_unique<ChatPeer>(Box, logIn.User, logIn.Password));
        EXPECT_EQ(peer.Fault(), logIn.IsTaken ? ConnectFault::None : ConnectFault::Auth) << logIn.Name;
        if (!logIn.IsTaken) {
            EXPECT_THAT(peer.FaultText(), testing::HasSubstr("the server refused the log-in")) << logIn.Name;
        }
    }

    // A token that has run out opens nothing, though it was the character's.
    Box.Time().Advance(base::TimeSpan::FromSeconds(sandbox::AccountService::kTokenSeconds + 1));
    EXPECT_EQ(Connect(std::make_unique<ChatPeer>(Box, eight, token)).Fault(), ConnectFault::Auth);
    EXPECT_EQ(Connect(std::make_unique<ChatPeer>(Box, eight, Token(8))).Fault(), ConnectFault::None);
}

TEST_F(ChatServerTest, ALogInThatWaitsForTheAccountServiceHoldsUpNoOtherPlayer)
{
    ChatPeer& alice = Online(7);

    // While the account service holds a log-in's check, the server goes on answering the player already in...
    ChatPeer& bob = HeldAtTheCheck(8);
    EXPECT_EQ(Ping(alice).Attribute("type"), "result");
    EXPECT_FALSE(bob.IsDone());
    // ...and the log-in goes through once the service answers.
    Box.Http().SetFault("/chat/auth", sandbox::HttpFault::None);
    PumpChat([&] { return bob.IsDone(); });
    EXPECT_EQ(bob.Fault(), ConnectFault::None);
    EXPECT_EQ(Ping(bob).Attribute("type"), "result");
}

TEST_F(ChatServerTest, ALogInWhoseCheckIsNeverAnsweredIsRefusedAloneOnceTheServerStopsWaitingForIt)
{
    // The server's own limit, which a check held for ever meets; elsewhere the tests' servers wait as long as a test.
    Server().Stop();
    Server().SetLoginCheckLimit(std::chrono::seconds(1));
    Server().Start();
    ChatPeer& alice = Online(7);

    ChatPeer& carol = HeldAtTheCheck(9);
    EXPECT_EQ(Ping(alice).Attribute("type"), "result");
    PumpChat([&] { return carol.IsDone(); });
    EXPECT_EQ(carol.Fault(), ConnectFault::Auth);
    Box.Http().SetFault("/chat/auth", sandbox::HttpFault::None);
    EXPECT_EQ(Ping(alice).Attribute("type"), "result");
    EXPECT_TRUE(Peer(10).IsConnected());
}

TEST_F(ChatServerTest, ALogInWaitsForACheckThatTakesLongerThanTheServersUsualLimit)
{
    // As on a busy machine, where the sandbox's answer to the check came after the server's five seconds.
    ChatPeer& bob = HeldAtTheCheck(8);
    std::this_thread::sleep_for(sandbox::ChatService::kLoginCheckLimit + std::chrono::seconds(1));
    Box.Http().SetFault("/chat/auth", sandbox::HttpFault::None);
    PumpChat([&] { return bob.IsDone(); });
    EXPECT_EQ(bob.Fault(), ConnectFault::None) << bob.FaultText();
}

TEST_F(ChatServerTest, TheServersProcessInheritsNoDescriptorOfItsHost)
{
    Server().Stop();
    // As another part of the host would have it: a socket without close-on-exec.
    const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(socket, 0);
    const std::string own = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(socket)).string();
    Server().Start();
    std::vector<std::string> inherited;
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(Server().ProcessId()) + "/fd")) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (target == own) {
            inherited.push_back(entry.path().filename().string());
        }
    }
    ::close(socket);
    EXPECT_THAT(inherited, testing::IsEmpty());
    // And it serves, all the same.
    EXPECT_TRUE(Peer(7).IsConnected());
}

TEST_F(ChatServerTest, TheSandboxProgramRunsItsChatServerAndEndsItWithItself)
{
    const base::TemporaryFolder home;
    // The data folder given whole, and as a path from where the program runs, as a shell's `--data build/servers`.
    const std::string whole = home / "whole";
    const std::string relative = std::filesystem::relative(home / "relative", std::filesystem::current_path()).string();
    for (const std::string& data : {whole, relative}) {
        SCOPED_TRACE(data);
        test::SandboxProgram program(data, "");
        program.Start();
        const QEL::ClientSettings settings = QEL::ClientSettings::Load(base::Path::Combine(data, "settings.json"));
        ASSERT_FALSE(settings.ChatAuthorityFile.empty()) << program.Settings();
        ASSERT_TRUE(base::File::Exists(settings.ChatAuthorityFile));

        // A character of that sandbox logs in to its chat server, which it trusts by the authority that the settings
        // name.
        const std::string address = program.Printed("chat server:");
        const test::SignedInCharacter character = test::SignIn(program.Services(), "chatting-device");
        ZUB::Xmpp::XmppClient client({.UserName = "gateway2|q7|" + std::to_string(character.Id),
                                      .Domain = settings.ChatDomain,
                                      .Password = character.CharacterToken,
                                      .Host = address.substr(0, address.rfind(':')),
                                      .Port = base::Parse<int>(address.substr(address.rfind(':') + 1)),
                                      .AuthorityFile = settings.ChatAuthorityFile},
                                     [](std::function<void()> action) {
                                         ZUB::ThreadManager::RunInMainThread(
                                             [action = std::move(action)] { action(); });
                                     });
        std::optional<ConnectFault> fault;
        client.Connect([&](ConnectFault result, const std::string&) { fault = result; });
        PumpChat([&] { return fault.has_value(); });
        EXPECT_EQ(fault, ConnectFault::None);

        const int server =
            base::Parse<int>(base::Trim(base::File::ReadText(base::Path::Combine(data, "chat/server.pid"))));
        EXPECT_EQ(program.Stop(), 0);
        EXPECT_NE(::kill(server, 0), 0) << "the chat server outlived the sandbox";
    }
}

TEST_F(ChatServerTest, TheGamesRoomsAreTheServicesOpenToTheirMembersUnderTheirOwnNames)
{
    ChatPeer& alice = Online(7);
    ChatPeer& bob = Online(8);
    ChatPeer& mallory = Online(9);
    const std::string aliceName = alice.Client().Settings().UserName;
    const std::string bobName = bob.Client().Settings().UserName;
    const std::string malloryName = mallory.Client().Settings().UserName;

    // No player makes a room, not even one that the game will make later, with a password that would lock it out.
    const std::string alliance = RoomJid("alliance");
    EXPECT_EQ(Condition(Enter(mallory, alliance, malloryName, "mine")), "not-allowed");
    MakeRoom("alliance", {7});
    EXPECT_EQ(Condition(Enter(alice, alliance, aliceName)), "");

    // Only members enter, each under the own name: not another player's, nor the service's, nor one that looks like it.
    const std::string deck = MakeRoom("deck", {7, 8});
    EXPECT_EQ(Condition(Enter(mallory, deck, malloryName)), "registration-required");
    for (const std::string& nick : {aliceName, std::string(sandbox::ChatService::ServiceNick), std::string("system"),
                                    std::string(sandbox::ChatService::SystemSender), std::string("GATEWAY2|q7|8"),
                                    std::string("gateway2|q7|8 ")}) {
        EXPECT_EQ(Condition(Enter(bob, deck, nick)), "not-acceptable") << nick;
    }
    EXPECT_EQ(Condition(Enter(alice, deck, aliceName)), "");
    EXPECT_EQ(Condition(Enter(bob, deck, bobName)), "");
    // Once in, a member keeps the own name too.
    EXPECT_EQ(Condition(Enter(bob, deck, "captain")), "not-acceptable");

    // What is said there reaches the members, and the room's archive answers them alone.
    bob.Send(Text(deck, "groupchat", "all hands"));
    EXPECT_EQ(Received(alice, "all hands").Attribute("from"), deck + "/" + bobName);
    const auto archive = [&](ChatPeer& peer) {
        const std::string id = ZUB::Xmpp::XmppClient::NewId();
        Element iq("iq", "jabber:client");
        iq.SetAttribute("type", "set").SetAttribute("id", id).SetAttribute("to", deck);
        iq.Add("query", "urn:xmpp:mam:2").SetAttribute("queryid", "q-" + id);
        peer.Send(iq);
        return Condition(Answer(peer, id));
    };
    EXPECT_EQ(archive(alice), "");
    EXPECT_EQ(archive(mallory), "forbidden");
    // And so does its list of members.
    const auto members = [&](ChatPeer& peer) {
        const std::string id = ZUB::Xmpp::XmppClient::NewId();
        Element iq("iq", "jabber:client");
        iq.SetAttribute("type", "get").SetAttribute("id", id).SetAttribute("to", deck);
        iq.Add("query", "http://jabber.org/protocol/muc#admin").Add("item").SetAttribute("affiliation", "member");
        peer.Send(iq);
        const Element answer = Answer(peer, id);
        std::vector<std::string> jids;
        if (const Element* query = answer.Child("query", "http://jabber.org/protocol/muc#admin")) {
            for (const Element& item : query->Children) {
                jids.push_back(item.Attribute("jid"));
            }
        }
        std::ranges::sort(jids);
        return std::make_pair(Condition(answer), jids);
    };
    EXPECT_EQ(members(alice), std::make_pair(std::string(), std::vector<std::string>{alice.Jid(), bob.Jid()}));
    EXPECT_EQ(members(mallory).first, "forbidden");

    // The service speaks in the room under its own nickname.
    Server().Announce(deck, PayloadOf("from the bridge"));
    EXPECT_EQ(Received(bob, "from the bridge").Attribute("from"), deck + "/" + sandbox::ChatService::ServiceNick);

    // A mail group's room is its members' too.
    const std::string group = RoomJid("mailgroup7");
    Box.Get<sandbox::MailService>().SetGroups(7, {group});
    EXPECT_EQ(Condition(Enter(mallory, group, malloryName)), "registration-required");
    EXPECT_EQ(Condition(Enter(alice, group, aliceName)), "");
    Box.Get<sandbox::MailService>().AnnounceGroupJoin(8, group);
    EXPECT_EQ(Condition(Enter(bob, group, bobName)), "");
}

TEST_F(ChatServerTest, AReplyListIsReadAndWrittenOnlyInItsOwnConversation)
{
    ChatPeer& alice = Online(7);
    ChatPeer& bob = Online(8);
    ChatPeer& mallory = Online(9);

    bob.Send(Text(alice.Jid(), "chat", "which way?"));
    const std::string question = Received(alice, "which way?").Attribute("dbid");
    ASSERT_FALSE(question.empty());
    // One who had no part in it cannot file a reply under it, not even first.
    mallory.Send(Text(bob.Jid(), "chat", "this way, to the rocks", question));
    Received(bob, "this way, to the rocks");
    alice.Send(Text(bob.Jid(), "chat", "north", question));
    Received(bob, "north");
    // Nor between the parties of another conversation.
    mallory.Send(Text(alice.Jid(), "chat", "south, to the rocks", question));
    Received(alice, "south, to the rocks");

    EXPECT_EQ(RepliesTo(alice, question).Texts, std::vector<std::string>{"north"});
    EXPECT_EQ(RepliesTo(bob, question).Texts, std::vector<std::string>{"north"});
    EXPECT_EQ(RepliesTo(mallory, question).Error, "forbidden");
    EXPECT_TRUE(RepliesTo(mallory, question).Texts.empty());

    // A room's thread is its members', and only what is said in that room joins it.
    const std::string deck = MakeRoom("deck", {7, 8});
    const std::string galley = MakeRoom("galley", {9});
    ASSERT_EQ(Condition(Enter(alice, deck, alice.Client().Settings().UserName)), "");
    ASSERT_EQ(Condition(Enter(bob, deck, bob.Client().Settings().UserName)), "");
    ASSERT_EQ(Condition(Enter(mallory, galley, mallory.Client().Settings().UserName)), "");
    alice.Send(Text(deck, "groupchat", "who is on watch?"));
    const std::string watch = Received(bob, "who is on watch?").Attribute("dbid");
    ASSERT_FALSE(watch.empty());
    mallory.Send(Text(galley, "groupchat", "nobody", watch));
    Received(mallory, "nobody");
    bob.Send(Text(deck, "groupchat", "I am", watch));
    Received(alice, "I am");
    EXPECT_EQ(RepliesTo(alice, watch).Texts, std::vector<std::string>{"I am"});
    EXPECT_EQ(RepliesTo(mallory, watch).Error, "forbidden");
}

// A player who blocks another, by the server's blacklist or by the privacy list, hears nothing of that player by any
// path that a stanza can take from one player to another: a message of any type to the account (kept offline and
// archived) or to its session, a private message through a room, a subscription request or a presence, a query (a
// member's invitation into a room, which the game's rooms refuse anyway, is a message of its own to the account). The
// sender is refused with the protocol's error where one is due; the block ends with its removal, and nothing sent
// meanwhile is in the archive that the player reads later.
TEST_F(ChatServerTest, ABlockHoldsOnEveryPathFromOnePlayerToAnother)
{
    ChatPeer& alice = Online(7);
    ChatPeer& bob = Online(8);
    const std::string aliceName = alice.Client().Settings().UserName;
    const std::string deck = MakeRoom("deck", {7, 8});
    ASSERT_EQ(Condition(Enter(alice, deck, aliceName)), "");
    ASSERT_EQ(Condition(Enter(bob, deck, bob.Client().Settings().UserName)), "");
    const std::string aliceSession = alice.Jid() + "/" + alice.Client().Settings().Resource;

    const auto own = [&](const std::string& type, const std::function<void(Element&)>& fill) {
        const std::string id = ZUB::Xmpp::XmppClient::NewId();
        Element iq("iq", "jabber:client");
        iq.SetAttribute("type", type).SetAttribute("id", id).SetAttribute("to", alice.Jid());
        fill(iq);
        alice.Send(iq);
        ASSERT_EQ(Answer(alice, id).Attribute("type"), "result");
    };
    const auto blacklist = [&](const std::string& type, const std::string& child, const std::string& ns) {
        own(type, [&](Element& iq) { iq.Add(child, ns).AddText("user", bob.Jid()); });
    };
    const auto privacyList = [&](bool deniesBob) {
        own("set", [&](Element& iq) {
            Element& list = iq.Add("query", "jabber:iq:privacy").Add("list").SetAttribute("name", "mutelist");
            list.Add("item")
                .SetAttribute("type", "jid")
                .SetAttribute("value",
                              "gateway2|invalidgameid|invaliduser@" + std::string(sandbox::ChatService::Domain))
                .SetAttribute("action", "deny")
                .SetAttribute("order", "0");
            if (deniesBob) {
                list.Add("item")
                    .SetAttribute("type", "jid")
                    .SetAttribute("value", bob.Jid())
                    .SetAttribute("action", "deny")
                    .SetAttribute("order", "1");
            }
        });
        own("set",
            [&](Element& iq) { iq.Add("query", "jabber:iq:privacy").Add("active").SetAttribute("name", "mutelist"); });
    };

    struct Phase
    {
        const char* Name;
        std::function<void()> Enter;
        bool Blocked;
    };
    const Phase phases[] = {
        {"before any block", [] {}, false},
        {"blacklisted", [&] { blacklist("set", "add", "urn:xmpp:add:private:chat:blacklist"); }, true},
        {"off the blacklist", [&] { blacklist("delete", "delete", "urn:xmpp:delete:private:chat:blacklist"); }, false},
        {"denied by the privacy list", [&] { privacyList(true); }, true},
        {"no more denied", [&] { privacyList(false); }, false},
    };

    struct Path
    {
        const char* Name;
        std::function<Element(const std::string& text)> Make;
        const char* Refusal;
    };
    const Path paths[] = {
        {"a chat message to the account", [&](const std::string& text) { return Text(alice.Jid(), "chat", text); },
         "not-acceptable"},
        {"a plain message to the account", [&](const std::string& text) { return Text(alice.Jid(), "normal", text); },
         "not-acceptable"},
        {"a headline to the account", [&](const std::string& text) { return Text(alice.Jid(), "headline", text); },
         "not-acceptable"},
        {"a chat message to the session", [&](const std::string& text) { return Text(aliceSession, "chat", text); },
         "not-acceptable"},
        {"a private message through the room",
         [&](const std::string& text) { return Text(deck + "/" + aliceName, "chat", text); }, "not-acceptable"},
        {"a subscription request",
         [&](const std::string&) {
             Element presence("presence", "jabber:client");
             presence.SetAttribute("to", alice.Jid()).SetAttribute("type", "subscribe");
             return presence;
         },
         ""},
        {"a presence to the session",
         [&](const std::string&) {
             Element presence("presence", "jabber:client");
             presence.SetAttribute("to", aliceSession);
             return presence;
         },
         ""},
        {"a query to the session",
         [&](const std::string&) {
             Element iq("iq", "jabber:client");
             iq.SetAttribute("to", aliceSession).SetAttribute("type", "get");
             iq.Add("query", "urn:q7:nosy");
             return iq;
         },
         "service-unavailable"},
    };

    std::vector<std::string> keptOut;
    for (const Phase& phase : phases) {
        phase.Enter();
        for (const Path& path : paths) {
            const std::string text = std::string(path.Name) + ", " + phase.Name;
            const std::string id = ZUB::Xmpp::XmppClient::NewId();
            Element stanza = path.Make(text);
            stanza.SetAttribute("id", id);
            bob.Send(stanza);
            // Each session's stanzas are served in order, and what reaches a session comes before the answer to its
            // ping sent later: by both answers, whatever was coming has come.
            Ping(bob);
            Ping(alice);
            const auto arrived = [&](ChatPeer& peer) -> std::optional<Element> {
                for (const Element& received : peer.Received()) {
                    if (received.Attribute("id") == id) {
                        return received;
                    }
                }
                return std::nullopt;
            };
            const std::optional<Element> atAlice = arrived(alice);
            const std::optional<Element> atBob = arrived(bob);
            EXPECT_EQ(atAlice.has_value(), !phase.Blocked) << text;
            if (phase.Blocked) {
                keptOut.push_back(text);
                EXPECT_EQ(atBob ? Condition(*atBob) : "(silence)", *path.Refusal ? path.Refusal : "(silence)") << text;
                // The room refuses under its own address, which no occupant can speak under.
                if (atBob && std::string_view(path.Name) == "a private message through the room") {
                    EXPECT_EQ(atBob->Attribute("from"), deck) << text;
                }
            } else if (atAlice && std::string_view(path.Name) == "a subscription request") {
                // Turned down, so that the next request is told again.
                Element no("presence", "jabber:client");
                no.SetAttribute("to", bob.Jid()).SetAttribute("type", "unsubscribed");
                alice.Send(no);
                Ping(alice);
            }
        }
    }

    // What the block kept out is in no archive that she reads later, while what came before and after it is.
    const std::string id = ZUB::Xmpp::XmppClient::NewId();
    Element iq("iq", "jabber:client");
    iq.SetAttribute("type", "set").SetAttribute("id", id);
    iq.Add("query", "urn:xmpp:mam:2").SetAttribute("queryid", "q-" + id);
    alice.Send(iq);
    ASSERT_EQ(Answer(alice, id).Attribute("type"), "result");
    std::vector<std::string> archived;
    for (const Element& stanza : alice.Received()) {
        const Element* result = stanza.Child("result", "urn:xmpp:mam:2");
        const Element* forwarded = result ? result->Child("forwarded", "urn:xmpp:forward:0") : nullptr;
        const Element* kept = forwarded ? forwarded->Child("message") : nullptr;
        if (kept && result->Attribute("queryid") == "q-" + id) {
            archived.push_back(TextOf(*kept));
        }
    }
    EXPECT_THAT(archived, testing::Contains("a chat message to the account, no more denied"));
    for (const std::string& text : keptOut) {
        EXPECT_THAT(archived, testing::Not(testing::Contains(text)));
    }
}

// What a blocked player sends to an account that is away is refused as it is sent, and none of it waits for the
// player's return; once the block ends, what is sent meanwhile waits as before.
TEST_F(ChatServerTest, ABlockHoldsForWhatWaitsForAnAccountThatIsAway)
{
    ChatPeer& bob = Online(8);
    ChatPeer& watcher = Online(7);
    const std::string carol = JidOf(10);
    const auto away = [&](ChatPeer& peer) {
        const std::string session = peer.Jid() + "/" + peer.Client().Settings().Resource;
        std::erase_if(Peers, [&](const std::unique_ptr<ChatPeer>& each) { return each.get() == &peer; });
        // Gone once a query to the session finds no one there. The server drops what reaches the session while it
        // closes it, without an answer, so the query is asked again until one comes.
        std::vector<std::string> asked;
        test::AskUntil(
            [&] {
                asked.push_back(ZUB::Xmpp::XmppClient::NewId());
                Element iq("iq", "jabber:client");
                iq.SetAttribute("type", "get").SetAttribute("id", asked.back()).SetAttribute("to", session);
                iq.Add("ping", "urn:xmpp:ping");
                watcher.Send(iq);
            },
            [&] {
                return std::ranges::any_of(watcher.Received(), [&](const Element& stanza) {
                    return std::ranges::find(asked, stanza.Attribute("id")) != asked.end() &&
                           Condition(stanza) == "service-unavailable";
                });
            },
            [this](const std::function<bool()>& condition) { PumpChat(condition); });
    };
    const auto blacklist = [&](ChatPeer& peer, const std::string& type, const std::string& child,
                               const std::string& ns) {
        const std::string id = ZUB::Xmpp::XmppClient::NewId();
        Element iq("iq", "jabber:client");
        iq.SetAttribute("type", type).SetAttribute("id", id).SetAttribute("to", peer.Jid());
        iq.Add(child, ns).AddText("user", bob.Jid());
        peer.Send(iq);
        ASSERT_EQ(Answer(peer, id).Attribute("type"), "result");
    };

    struct Phase
    {
        const char* Name;
        const char* Type;
        const char* Child;
        const char* Namespace;
        bool Blocked;
    };
    const Phase phases[] = {
        {"blacklisted", "set", "add", "urn:xmpp:add:private:chat:blacklist", true},
        {"off the blacklist", "delete", "delete", "urn:xmpp:delete:private:chat:blacklist", false},
    };
    for (const Phase& phase : phases) {
        ChatPeer& before = Online(10);
        blacklist(before, phase.Type, phase.Child, phase.Namespace);
        away(before);
        std::vector<std::string> texts;
        for (const char* type : {"chat", "normal", "headline"}) {
            texts.push_back(std::string(type) + ", " + phase.Name);
            const Element message = Text(carol, type, texts.back());
            bob.Send(message);
            Ping(bob);
            std::string condition = "(silence)";
            for (const Element& received : bob.Received()) {
                if (received.Attribute("id") == message.Attribute("id")) {
                    condition = Condition(received);
                }
            }
            EXPECT_EQ(condition, phase.Blocked ? "not-acceptable" : "(silence)") << texts.back();
        }
        ChatPeer& back = Online(10);
        Ping(back);
        std::vector<std::string> waited;
        for (const Element& received : back.Received()) {
            if (received.Name == "message" && !TextOf(received).empty()) {
                waited.push_back(TextOf(received));
            }
        }
        // A headline is for whoever is there at the time, and is never kept.
        EXPECT_EQ(waited,
                  phase.Blocked ? std::vector<std::string>{} : std::vector<std::string>(texts.begin(), texts.end() - 1))
            << phase.Name;
        away(back);
    }
}

TEST_F(ChatServerTest, WhatTheServiceSaysInARoomReachesOurClientAsTheServers)
{
    // The client hears the server in a room only under the nickname that the sandbox's settings give it.
    int refreshes = 0;
    ZUB::V3SDKManager& hub = ZUB::V3SDKManager::Instance();
    hub.RegisterEvent(ZUB::V3EventType::RefreshMail, [&](const ZUB::EventArgs&) { ++refreshes; }, this);
    const std::string room = MakeRoom("harbour", {7});
    LogIn(7);
    Client->EnterMucRoom(room, std::nullopt);
    PumpChat([&] { return !Events->Entered.empty(); });
    ASSERT_TRUE(Events->Entered.back().Success) << Events->Entered.back().Error;

    const base::Ptr<ZUB::Chat::Payload> mail = base::New<ZUB::Chat::Payload>();
    mail->payloadTypeInString = "mail";
    mail->payloadTypeInEnum = ZUB::Chat::PayloadType::MailType;
    mail->mailAnnouncePayloadValue = base::New<ZUB::Chat::MailAnnouncePayloadValue>();
    mail->mailAnnouncePayloadValue->message_type = "NewMailToUser";
    Server().Announce(room, mail->ToJson());
    PumpChat([&] { return refreshes == 1; });
    hub.UnregisterListener(this);
}

} // namespace

TEST_F(ChatServerTest, EveryStanzaThatTheServerCannotServeIsAnsweredWithTheProtocolsError)
{
    ChatPeer& alice = Online(7);
    ChatPeer& bob = Online(8);
    const std::string deck = MakeRoom("deck", {7, 8});
    ASSERT_EQ(Condition(Enter(alice, deck, alice.Client().Settings().UserName)), "");
    const std::string domain = sandbox::ChatService::Domain;
    const std::string rooms = sandbox::ChatService::RoomDomain;
    const std::string nobody = "gateway2|q7|999@" + domain;

    struct Case
    {
        const char* Name;
        const char* Stanza;
        std::string To;
        const char* Type;
        const char* Child;
        const char* Namespace;
        const char* Condition;
    };
    const Case cases[] = {
        {"an unknown query to the server", "iq", domain, "get", "query", "urn:q7:unknown", "service-unavailable"},
        {"an unknown command to the server", "iq", domain, "set", "query", "urn:q7:unknown", "service-unavailable"},
        {"an unknown query to the own account", "iq", alice.Jid(), "get", "query", "urn:q7:unknown",
         "service-unavailable"},
        {"an unknown query to another player", "iq", bob.Jid(), "get", "query", "urn:q7:unknown",
         "service-unavailable"},
        {"an unknown query to no one", "iq", nobody, "get", "query", "urn:q7:unknown", "service-unavailable"},
        {"a query to a session of no one", "iq", nobody + "/phone", "get", "ping", "urn:xmpp:ping",
         "service-unavailable"},
        {"a query to a session that is not there", "iq", bob.Jid() + "/gone", "get", "ping", "urn:xmpp:ping",
         "service-unavailable"},
        {"another's privacy list", "iq", bob.Jid(), "get", "query", "jabber:iq:privacy", "service-unavailable"},
        {"a delete of nothing known", "iq", domain, "delete", "query", "urn:q7:unknown", "service-unavailable"},
        {"a clear of nothing known", "iq", alice.Jid(), "clear", "query", "urn:q7:unknown", "service-unavailable"},
        {"an unknown query to a room", "iq", deck, "get", "query", "urn:q7:unknown", "service-unavailable"},
        {"an unknown query to the rooms' service", "iq", rooms, "get", "query", "urn:q7:unknown",
         "service-unavailable"},
        {"a query to a room that is not there", "iq", RoomJid("nowhere"), "get", "query", "urn:q7:unknown",
         "service-unavailable"},
        {"a query to an occupant who is not there", "iq", deck + "/ghost", "get", "ping", "urn:xmpp:ping",
         "item-not-found"},
        {"a query to another server", "iq", "elsewhere.invalid", "get", "ping", "urn:xmpp:ping", "not-allowed"},
        {"a message to no one", "message", nobody, "chat", "body", "jabber:client", "service-unavailable"},
        {"a message to a name that is no character", "message", "someone@" + domain, "chat", "body", "jabber:client",
         "service-unavailable"},
        {"a message to another server", "message", "someone@elsewhere.invalid", "chat", "body", "jabber:client",
         "not-allowed"},
        {"a message to a room that is not there", "message", RoomJid("nowhere"), "groupchat", "body", "jabber:client",
         "item-not-found"},
        {"a message to an occupant who is not there", "message", deck + "/ghost", "chat", "body", "jabber:client",
         "item-not-found"},
        {"a message to the rooms' service", "message", rooms, "chat", "body", "jabber:client", "item-not-found"},
        {"an entry into a room that is not there", "presence", RoomJid("nowhere") + "/me", "", "x",
         "http://jabber.org/protocol/muc", "not-allowed"},
        {"a presence to another server", "presence", "someone@elsewhere.invalid/x", "", "x",
         "http://jabber.org/protocol/muc", "not-allowed"},
    };
    for (const Case& c : cases) {
        const std::string id = ZUB::Xmpp::XmppClient::NewId();
        Element stanza(c.Stanza, "jabber:client");
        stanza.SetAttribute("to", c.To).SetAttribute("id", id);
        if (*c.Type) {
            stanza.SetAttribute("type", c.Type);
        }
        if (std::string_view(c.Child) == "body") {
            stanza.AddText("body", PayloadOf("hello"));
        } else {
            stanza.Add(c.Child, c.Namespace);
        }
        alice.Send(stanza);
        // The server takes a session's stanzas in order and answers each as it takes it: an answer that has not come
        // by the answer to a ping sent after it is not coming.
        Ping(alice);
        std::string condition = "(silence)";
        for (const Element& received : alice.Received()) {
            if (received.Attribute("id") == id) {
                condition = Condition(received);
            }
        }
        EXPECT_EQ(condition, c.Condition) << c.Name;
    }
    (void)bob;
}

// The server asks a client that manages its stream for its count of the server's stanzas only once many of them wait
// for it, as a real server is set up: asked after each write, a client answered every message that it received with a
// write of its own, a wake and a system call. Each request is still answered, with a count that the server accepts.
TEST_F(ChatServerTest, TheServerAsksAManagedClientForItsCountOnlyOnceManyStanzasWaitForIt)
{
    ChatPeer& alice = Online(7);
    auto& server = Box.Get<sandbox::ChatService>();
    ZUB::Xmpp::XmppClient bob({.UserName = "gateway2|" + std::string(kGame) + "|8",
                               .Domain = sandbox::ChatService::Domain,
                               .Password = Token(8),
                               .Host = "127.0.0.1",
                               .Port = server.Port(),
                               .ConnectTimeoutSeconds = test::kChatConnectLimit,
                               .AuthorityFile = server.AuthorityFile()},
                              [](std::function<void()> action) {
                                  ZUB::ThreadManager::RunInMainThread([action = std::move(action)] { action(); });
                              });
    std::atomic<size_t> messages = 0;
    std::atomic<int> requests = 0;
    std::atomic<int> answers = 0;
    bob.SetStanzaSink([&](Element&& stanza, bool /*mustTake*/) {
        messages += stanza.Name == "message" ? 1 : 0;
        return true;
    });
    const auto count = [](std::string_view text, std::string_view what) {
        int found = 0;
        for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size())) {
            ++found;
        }
        return found;
    };
    bob.SetTrafficTap([&](std::string_view event, std::string_view text) {
        if (event == "RECV") {
            requests += count(text, "<r xmlns='urn:xmpp:sm:3'/>");
        } else {
            answers += count(text, "<a xmlns='urn:xmpp:sm:3'");
        }
    });
    bool isUp = false;
    bob.Connect([&](ConnectFault fault, const std::string&) {
        isUp = fault == ConnectFault::None;
        bob.Send(Element("presence", "jabber:client"));
    });
    PumpChat([&] { return isUp; });
    // The messages come one at a time, each written by the server on its own.
    constexpr size_t kCount = 200;
    const size_t before = messages;
    for (size_t i = 1; i <= kCount; ++i) {
        alice.SendText(bob.BareJid(), "chat", "one of many");
        PumpChat([&] { return messages == before + i; });
    }
    constexpr int kEvery = sandbox::ChatService::kUnackedBeforeRequest;
    EXPECT_GE(requests, static_cast<int>(kCount) / (kEvery + 1) - 1);
    EXPECT_LE(requests, static_cast<int>(kCount) / kEvery + 1);
    PumpChat([&] { return answers == requests; });
    EXPECT_TRUE(bob.IsConnected());
}
