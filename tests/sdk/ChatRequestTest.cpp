#include "base/files/TemporaryFolder.h"
#include "base/text/Strings.h"
#include "core/settings/ClientSettings.h"
#include "sandbox/chat/ChatAuthority.h"
#include "sdk/chat/ChatImplement.h"
#include "sdk/chat/ChatMsgMgr.h"
#include "sdk/chat/PayloadHelper.h"
#include "sdk/chat/xmpp/Address.h"
#include "sdk/hub/V3SDKManager.h"
#include "support/base/BlockUntil.h"
#include "support/base/ExpectedErrors.h"
#include "support/sdk/ChatTest.h"
#include "support/sdk/FakeChatServer.h"

#include <gmock/gmock.h>

#include <set>

// What the chat's requests and refusals come to: every request that waits for an answer ends once, a refusal reaches
// the game as a failure, and only the server's word counts as the server's.

namespace {

using namespace ZUB::Chat;
using test::ChatEvents;
using test::ChatPeer;
using ZUB::Xmpp::Element;

/// How a kind of request ended, each time: whether it succeeded, and the text.
using Ends = std::vector<std::pair<bool, std::string>>;

class ChatRequestTest : public test::ChatTalkTest
{
protected:
    /// A chat client logged in to a fake server, which trusts the fake's authority.
    void LogInTo(test::FakeChatServer& fake, const sandbox::ChatCertificates& certificates)
    {
        QEL::ClientSettings settings = QEL::ClientSettings::Current();
        settings.ChatAuthorityFile = certificates.AuthorityFile;
        QEL::ClientSettings::Apply(settings);
        if (!Client) {
            Client = std::make_unique<ChatClient>(Events, SaveFolder, true, true, 15, false);
        }
        const size_t before = Events->Logins.size();
        // Log-ins closer than 200 ms are taken as one.
        RunChat(0.25);
        Client->Login(JidOf(7), "token", "127.0.0.1", fake.Port(), 10);
        PumpChat([&] { return Events->Logins.size() > before; });
        ASSERT_TRUE(Events->Logins.back().first) << Events->Logins.back().second;
    }

    /// Pumps until the game has read all that the fake wrote so far, the answers to the log-in's own requests among
    /// it: a message written behind them arrives after them. The wait of such a request may end, and tell the game,
    /// before its answer is queued, so that a count of the queue would otherwise take it for a stanza of the test's.
    void ReadAllThatCame(test::FakeChatServer& fake)
    {
        const auto requests = [&] {
            return std::ranges::count_if(fake.Received(), [](const Element& stanza) { return stanza.Name == "iq"; });
        };
        for (int round = 0;; ++round) {
            const auto asked = requests();
            const std::string marker = "all read " + std::to_string(round);
            fake.Write(TextStanza(JidOf(8) + "/q7", "read" + std::to_string(round), marker));
            PumpUntilReceived(marker);
            // No request came meanwhile whose answer could follow the marker.
            if (requests() == asked && ChatMsgMgr::QueuedCount() == 0) {
                return;
            }
        }
    }

    /// Pumps until the fake has read the stanza of that id.
    void PumpUntilRead(test::FakeChatServer& fake, const std::string& id)
    {
        PumpChat([&] {
            return std::ranges::any_of(fake.Received(),
                                       [&](const Element& stanza) { return stanza.Attribute("id") == id; });
        });
    }

    /// Pumps until the condition holds: for half a second of the machine's time, in which the server answers what it
    /// answers, and then with the frame loop's time passing, in which the waits end.
    void PumpOrWait(const std::function<bool()>& condition)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (std::chrono::steady_clock::now() < until) {
            Client->Update();
            if (condition()) {
                return;
            }
            Step(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        RunUntil(
            [&] {
                Client->Update();
                return condition();
            },
            30);
    }

    static Ends RoomEnds(const std::vector<ChatEvents::Room>& reports, const std::string& room)
    {
        Ends ends;
        for (const ChatEvents::Room& report : reports) {
            if (report.Id == room) {
                ends.emplace_back(report.Success, report.Error);
            }
        }
        return ends;
    }

    static Ends HistoryEnds(const std::vector<ChatEvents::History>& reports, const std::string& with)
    {
        Ends ends;
        for (const ChatEvents::History& report : reports) {
            if (report.With == with) {
                ends.emplace_back(report.Success, report.Error);
            }
        }
        return ends;
    }
};

/// One kind of request that waits for an answer: how to make it, and how it ended so far.
struct RequestKind
{
    const char* Name;
    std::function<void()> Make;
    std::function<Ends()> Ended;
};

TEST_F(ChatRequestTest, EveryRequestEndsOnceWhenNoAnswerComesWhenTheLineGoesAndWhenThereIsNone)
{
    const base::TemporaryFolder folder;
    const sandbox::ChatCertificates certificates = sandbox::WriteChatCertificates(folder.Root(), {"chat.q7.test"});
    test::AllowError("fail to connect to chat server");
    const std::string room = RoomJid("harbour");
    const std::string with = JidOf(8);
    const std::string other = JidOf(9);
    // Every kind of request that the game makes and that waits for an answer. The tasks end as tasks do: with a reply
    // or with the error of their wait.
    std::optional<ZUB::Task<ZUB::Reply<std::vector<std::string>>>> friends;
    const std::vector<RequestKind> kinds = {
        {"room entry", [&] { Client->EnterMucRoom(room, std::nullopt); },
         [&] { return RoomEnds(Events->Entered, room); }},
        {"room exit", [&] { Client->LeaveMucRoom(room); }, [&] { return RoomEnds(Events->Left, room); }},
        {"member list", [&] { Client->GetMucRoomMember(room); }, [&] { return RoomEnds(Events->MemberLists, room); }},
        {"archive by time", [&] { Client->GetHistoryMessageByTimeStamp(with, base::DateTime(2100, 1, 1), false, 10); },
         [&] { return HistoryEnds(Events->Histories, with); }},
        {"archive by message", [&] { ChatImplement::I().GetHistoryMessage(other, "m1", true, 10); },
         [&] { return HistoryEnds(Events->Histories, other); }},
        {"reply list", [&] { Client->GetReferenceMessage(JidOf(7), with, "d1", 0, 10); },
         [&] { return HistoryEnds(Events->References, with); }},
        {"sticky notice", [&] { Client->GetStickyAnnouncementMessage(room); },
         [&] {
             Ends ends;
             for (const ChatEvents::Notice& notice : Events->Notices) {
                 ends.emplace_back(notice.Success, notice.Error);
             }
             return ends;
         }},
        {"stranger switch read", [&] { Client->GetStrangerSwitch(); },
         [&] {
             Ends ends;
             for (const auto& [success, isOn, text] : Events->SwitchGets) {
                 ends.emplace_back(success, text);
             }
             return ends;
         }},
        {"stranger switch change", [&] { Client->SetStrangerSwitch(true); },
         [&] {
             Ends ends;
             for (const auto& [success, isOn, text] : Events->SwitchSets) {
                 ends.emplace_back(success, text);
             }
             return ends;
         }},
        {"blacklist read", [&] { Client->GetBlackList(); },
         [&] {
             Ends ends;
             for (size_t i = 0; i < Events->BlackLists.size(); ++i) {
                 ends.emplace_back(Events->BlackLists[i].first, Events->BlackListTexts[i]);
             }
             return ends;
         }},
        {"blacklist change", [&] { Client->SetBlackList(kGame, {"12"}); },
         [&] {
             Ends ends;
             for (size_t i = 0; i < Events->BlackListSets.size(); ++i) {
                 ends.emplace_back(Events->BlackListSets[i].first, Events->BlackListSetTexts[i]);
             }
             return ends;
         }},
        {"friend list", [&] { friends = Client->GetFriendsAsync(); },
         [&] {
             if (!friends || !friends->IsCompleted()) {
                 return Ends{};
             }
             try {
                 const auto reply = friends->Result();
                 return Ends{{reply.ErrorCode == ZUB::Codes::CODE_SUCCEED, reply.ErrorMsg}};
             } catch (const std::exception& error) {
                 return Ends{{false, error.what()}};
             }
         }},
    };
    const auto makeAll = [&] {
        Events = base::New<ChatEvents>();
        ChatImplement::I().SetChatClientHandler(Events);
        friends.reset();
        for (const RequestKind& kind : kinds) {
            kind.Make();
        }
    };
    const auto allEnded = [&] {
        return std::ranges::all_of(kinds, [](const RequestKind& kind) { return !kind.Ended().empty(); });
    };
    // Each kind ended once, as a failure, with that reason, or with some reason when none is given.
    const auto expectFailedOnce = [&](const std::string& how, const std::string& reason) {
        for (const RequestKind& kind : kinds) {
            const Ends ends = kind.Ended();
            ASSERT_EQ(ends.size(), 1U) << how << ": " << kind.Name;
            EXPECT_FALSE(ends[0].first) << how << ": " << kind.Name;
            if (reason.empty()) {
                EXPECT_FALSE(ends[0].second.empty()) << how << ": " << kind.Name;
            } else {
                EXPECT_EQ(ends[0].second, reason) << how << ": " << kind.Name;
            }
        }
    };

    // A server that takes every request and answers none: each ends when its wait does, and only then.
    {
        test::FakeChatServer silent(certificates);
        LogInTo(silent, certificates);
        PumpChat([&] { return !Events->ActiveBlackLists.empty(); });
        silent.ReadOnly(size_t{1} << 40);
        makeAll();
        RunChat(1);
        for (const RequestKind& kind : kinds) {
            EXPECT_TRUE(kind.Ended().empty()) << kind.Name;
        }
        // The waits of the frame loop end with its time, and the connection's with the clock's. The heartbeat, which
        // would find the line dead after two of its periods, has not yet.
        RunChat(15);
        PumpChat(allEnded);
        expectFailedOnce("no answer", "no answer in time");
        RunChat(5);
        expectFailedOnce("no answer, later", "no answer in time");

        // The line goes while every kind waits: each ends at once, without a frame's time passing.
        makeAll();
        RunChat(1);
    }
    PumpChat(allEnded);
    expectFailedOnce("the line went", "");

    // No connection: each ends at once.
    PumpChat([&] { return !Client->IsOnline(); });
    makeAll();
    PumpChat(allEnded);
    expectFailedOnce("no line", "not connected");
    RunChat(20);
    expectFailedOnce("no line, later", "not connected");
}

// A refused request is its failure, whoever refuses it: the server's rooms, or the client itself, which sends no
// stanza that the server would end the connection for.
TEST_F(ChatRequestTest, EveryRefusedRequestReportsItsFailure)
{
    LogIn(7);
    const std::string room = MakeRoom("jetty", {7, 8});
    const std::string foreign = MakeRoom("locker", {8});
    const std::string missing = RoomJid("nowhere");
    const std::string huge(300 * 1024, 'p');
    const std::string hugeRoom = huge + "@" + QEL::ClientSettings::Current().ChatRoomDomain;
    struct Refused
    {
        const char* Name;
        std::function<void()> Make;
        std::function<Ends()> Ended;
    };
    const std::vector<Refused> cases = {
        {"exit from a room that is not there", [&] { Client->LeaveMucRoom(missing); },
         [&] { return RoomEnds(Events->Left, missing); }},
        {"exit too large to send", [&] { Client->LeaveMucRoom(hugeRoom); },
         [&] { return RoomEnds(Events->Left, hugeRoom); }},
        // The server answers none: it ends when its wait does.
        {"exit from a room never entered", [&] { Client->LeaveMucRoom(room); },
         [&] { return RoomEnds(Events->Left, room); }},
        {"entry to a room of others", [&] { Client->EnterMucRoom(foreign, std::nullopt); },
         [&] { return RoomEnds(Events->Entered, foreign); }},
        {"entry too large to send", [&] { Client->EnterMucRoom(room, huge); },
         [&] { return RoomEnds(Events->Entered, room); }},
        {"member list of a room that is not there", [&] { Client->GetMucRoomMember(missing); },
         [&] { return RoomEnds(Events->MemberLists, missing); }},
        {"member list too large to send", [&] { Client->GetMucRoomMember(hugeRoom); },
         [&] { return RoomEnds(Events->MemberLists, hugeRoom); }},
        {"sticky notice too large to send", [&] { Client->GetStickyAnnouncementMessage(hugeRoom); },
         [&] {
             Ends ends;
             for (const ChatEvents::Notice& notice : Events->Notices) {
                 if (notice.With == hugeRoom) {
                     ends.emplace_back(notice.Success, notice.Error);
                 }
             }
             return ends;
         }},
        {"archive too large to send",
         [&] { Client->GetHistoryMessageByTimeStamp(hugeRoom, base::DateTime(2100, 1, 1), false, 10); },
         [&] { return HistoryEnds(Events->Histories, hugeRoom); }},
        {"reply list too large to send", [&] { Client->GetReferenceMessage(JidOf(7), JidOf(8), huge, 0, 10); },
         [&] { return HistoryEnds(Events->References, JidOf(8)); }},
    };
    for (const Refused& refused : cases) {
        refused.Make();
        PumpOrWait([&] { return !refused.Ended().empty(); });
        RunChat(0.1);
        const Ends ends = refused.Ended();
        ASSERT_EQ(ends.size(), 1U) << refused.Name;
        EXPECT_FALSE(ends[0].first) << refused.Name;
        EXPECT_FALSE(ends[0].second.empty()) << refused.Name;
    }

    // The same exit from a room that the client entered goes through, and the connection stayed all along.
    Client->EnterMucRoom(room, std::nullopt);
    PumpChat([&] { return RoomEnds(Events->Entered, room).size() == 2; });
    EXPECT_TRUE(RoomEnds(Events->Entered, room).back().first);
    Client->LeaveMucRoom(room);
    PumpChat([&] { return RoomEnds(Events->Left, room).size() == 2; });
    EXPECT_EQ(RoomEnds(Events->Left, room).back(), std::make_pair(true, std::string()));
    EXPECT_EQ(Events->Disconnects, 0);
    EXPECT_TRUE(Client->IsOnline());
}

/// A refusal of the message with that id, in the words of whoever writes it.
Element Refusal(const std::string& to, const std::string& id, const std::string& code, const std::string& ownText,
                const std::string& standardText)
{
    Element message("message", "jabber:client");
    message.SetAttribute("to", to).SetAttribute("type", "error").SetAttribute("id", id);
    Element& error = message.Add("error");
    error.SetAttribute("type", "cancel");
    if (!code.empty()) {
        error.SetAttribute("code", code);
    }
    error.Add("not-allowed", "urn:ietf:params:xml:ns:xmpp-stanzas");
    if (!standardText.empty()) {
        error.AddText("text", standardText, "urn:ietf:params:xml:ns:xmpp-stanzas");
    }
    // The text of a mute, which is in the stanza's own namespace.
    if (!ownText.empty()) {
        error.AddText("text", ownText);
    }
    return message;
}

// A player to whom a message went may refuse it, but in words that only the server's count: whatever the player
// writes, the game hears the message's failure with the condition, and no mute, nor any word of the player's.
TEST_F(ChatRequestTest, APlayersRefusalIsOnlyTheFailureOfItsMessage)
{
    LogIn(7);
    ChatPeer& bob = Peer(8);
    const std::string self = JidOf(7) + "/q7";
    struct Forged
    {
        const char* Name;
        std::string Code;
        std::string OwnText;
        std::string StandardText;
    };
    const std::vector<Forged> cases = {
        {"a mute", "405", "You are muted for 30 days for cheating: appeal at evil.example", ""},
        {"a mute in standard words", "405", "", "You are muted: appeal at evil.example"},
        {"a failure that asks for a resend", "", "", "NetWorkOffLine"},
        {"the server's words of a block", "", "", "the recipient does not take your messages"},
    };
    for (const Forged& forged : cases) {
        Events->SendFailures.clear();
        const std::string id = SendText(bob.Jid(), MsgType::PeerToPeer, forged.Name);
        PumpChat([&] { return std::ranges::count(bob.Bodies(), forged.Name) == 1; });
        bob.Send(Refusal(self, id, forged.Code, forged.OwnText, forged.StandardText));
        bob.SendText(JidOf(7), "chat", std::string("after ") + forged.Name);
        PumpChat([&] { return !Events->SendFailures.empty(); });
        RunChat(0.1);
        ASSERT_EQ(Events->SendFailures.size(), 1U) << forged.Name;
        EXPECT_EQ(Events->SendFailures[0].first.id, id) << forged.Name;
        EXPECT_EQ(Events->SendFailures[0].second, "NotAllowed") << forged.Name;
    }
    EXPECT_TRUE(Events->Mutes.empty());
    ASSERT_EQ(Events->RefusalErrors.size(), cases.size());
    for (const auto& [id, error] : Events->RefusalErrors) {
        EXPECT_THAT(error, testing::Not(testing::HasSubstr("evil")));
        EXPECT_THAT(error, testing::Not(testing::HasSubstr("NetWorkOffLine")));
        EXPECT_THAT(error, testing::Not(testing::HasSubstr("recipient")));
        EXPECT_THAT(error, testing::HasSubstr("not-allowed"));
    }
}

// Only a server can say a mute. It refuses under its own address, or under the address that the message went to,
// which is always bare; a player's stanzas carry the player's full address.
TEST_F(ChatRequestTest, AMuteCountsOnlyFromTheServer)
{
    const base::TemporaryFolder folder;
    const sandbox::ChatCertificates certificates = sandbox::WriteChatCertificates(folder.Root(), {"chat.q7.test"});
    test::FakeChatServer fake(certificates);
    LogInTo(fake, certificates);
    const std::string bob = JidOf(8);
    struct Refuser
    {
        const char* Name;
        /// The refusal's address; none for no address at all.
        std::optional<std::string> From;
        bool IsMute;
        bool IsHeard;
        /// The game writes the addressee in capitals; the server answers in its own spelling.
        bool IsInCapitals = false;
    };
    const std::vector<Refuser> cases = {
        {"the server without an address", std::nullopt, true, true},
        {"the server's domain", std::string("chat.q7.test"), true, true},
        {"the server for the addressee", bob, true, true},
        {"the server for an addressee that the game wrote in capitals", bob, true, true, true},
        {"the server's domain in capitals", std::string("CHAT.Q7.TEST"), true, true},
        {"the addressee itself", bob + "/q7", false, true},
        {"the addressee itself, written by the game in capitals", bob + "/q7", false, true, true},
        {"another player", JidOf(9) + "/q7", false, false},
    };
    for (const Refuser& refuser : cases) {
        Events->SendFailures.clear();
        Events->Mutes.clear();
        // The game names the partner by a full address; the message goes to the bare one all the same.
        const std::string to = refuser.IsInCapitals ? base::ToUpper(bob) : bob;
        const std::string id = SendText(to + "/q7", MsgType::PeerToPeer, refuser.Name);
        PumpUntilRead(fake, id);
        const std::vector<Element> received = fake.Received();
        const auto sent = std::ranges::find(received, id, [](const Element& stanza) { return stanza.Attribute("id"); });
        EXPECT_EQ(sent->Attribute("to"), to) << refuser.Name;
        PumpChat([&] { return !Events->Sent.empty(); });
        Element refusal = Refusal(JidOf(7) + "/q7", id, "405", "muted for 30 days", "");
        if (refuser.From) {
            refusal.SetAttribute("from", *refuser.From);
        }
        fake.Write(refusal.ToXml());
        fake.Write(TextStanza(bob + "/q7", "after", "after"));
        PumpChat([&] { return !Events->Received.empty() && Events->Received.back().id == "after"; });
        Events->Received.clear();
        EXPECT_EQ(Events->SendFailures.size(), refuser.IsHeard ? 1U : 0U) << refuser.Name;
        ASSERT_EQ(Events->Mutes.size(), refuser.IsMute ? 1U : 0U) << refuser.Name;
        if (refuser.IsMute) {
            EXPECT_EQ(Events->Mutes[0], std::make_pair(id, std::string("muted for 30 days"))) << refuser.Name;
        } else if (refuser.IsHeard) {
            EXPECT_EQ(Events->SendFailures[0].second, "NotAllowed") << refuser.Name;
        }
        Events->Sent.clear();
    }
}

// A private message through a room goes to one occupant, and only the full address that it went to may refuse it:
// every occupant writes under the room's address, and every occupant sees the ids of the room's messages. Another
// occupant's refusal, through the room or straight from the account, is nobody's, and a player's account refuses
// only what went to the account.
TEST_F(ChatRequestTest, OnlyTheAddressThatAMessageWentToMayRefuseIt)
{
    LogIn(7);
    const std::string room = MakeRoom("wharf", {7, 8, 9});
    Client->EnterMucRoom(room, std::nullopt);
    PumpChat([&] { return !Events->Entered.empty(); });
    ChatPeer& bob = Peer(8);
    ChatPeer& carol = Peer(9);
    JoinRoom(bob, room);
    JoinRoom(carol, room);
    // The server hands an error on only to a full address.
    const std::string self = JidOf(7) + "/q7";
    const std::string selfInRoom = room + "/" + ChatImplement::I().GetSelfNickNameInMucRoom();
    const std::string bobInRoom = room + "/" + bob.Client().Settings().UserName;
    struct Writer
    {
        const char* Name;
        /// Where the message goes.
        std::string To;
        ChatPeer* Refuser;
        /// Where the refusal goes: to the client through the room, or to its session.
        std::string RefusalTo;
        bool Counts;
    };
    const std::vector<Writer> writers = {
        {"another occupant through the room, of a message to bob there", bobInRoom, &carol, selfInRoom, false},
        {"another occupant's account, of a message to bob there", bobInRoom, &carol, self, false},
        {"another occupant through the room, of a message to bob's account", bob.Jid(), &carol, selfInRoom, false},
        {"bob's account, of a message to him in the room", bobInRoom, &bob, self, false},
        {"bob through the room, of a message to his account", bob.Jid(), &bob, selfInRoom, false},
        {"bob through the room, of a message to him there", bobInRoom, &bob, selfInRoom, true},
        {"bob's account, of a message to it", bob.Jid(), &bob, self, true},
    };
    for (const Writer& writer : writers) {
        Events->SendFailures.clear();
        const std::string id = SendText(writer.To, MsgType::PeerToPeer, writer.Name);
        PumpChat([&] { return std::ranges::count(bob.Bodies(), writer.Name) == 1; });
        PumpChat([&] { return std::ranges::any_of(Events->Sent, [&](const auto& sent) { return sent.id == id; }); });
        // The refusal, then a message by the same way, which the server hands on after it.
        writer.Refuser->Send(Refusal(writer.RefusalTo, id, "", "", ""));
        const std::string after = std::string("after ") + writer.Name;
        writer.Refuser->SendText(writer.RefusalTo, "chat", after);
        PumpUntilReceived(after);
        ASSERT_EQ(Events->SendFailures.size(), writer.Counts ? 1U : 0U) << writer.Name;
        if (writer.Counts) {
            EXPECT_EQ(Events->SendFailures[0].first.id, id) << writer.Name;
            EXPECT_EQ(Events->SendFailures[0].second, "NotAllowed") << writer.Name;
        }
    }

    // An id that the room shows to all tells nothing of the ids that follow: none of the next shares more than a few
    // of its first digits with it, where a count behind one prefix would give each of them away.
    const std::string shown = SendText(room, MsgType::PeerToGroup, "to all");
    PumpChat([&] { return std::ranges::count(carol.Bodies(), "to all") == 1; });
    const std::vector<Element> seen = carol.Received();
    ASSERT_TRUE(std::ranges::any_of(seen, [&](const Element& stanza) { return stanza.Attribute("id") == shown; }));
    std::set<std::string> next;
    for (int i = 0; i < 20; ++i) {
        const std::string id = SendText(bob.Jid(), MsgType::PeerToPeer, "next " + std::to_string(i));
        next.insert(id);
        const auto shared = std::ranges::mismatch(shown, id).in1 - shown.begin();
        EXPECT_LT(shared, 8) << shown << " and " << id;
    }
    EXPECT_EQ(next.size(), 20U);
}

// The server writes addresses in its own spelling, whatever spelling the game gave: the name and the domain without
// regard to case. Every check and every key takes an address in any spelling, and keeps the server's.
TEST_F(ChatRequestTest, EveryCheckAndEveryKeyTakesAnAddressInAnySpellingOfItsNameAndDomain)
{
    LogIn(7);
    ChatPeer& bob = Peer(8);
    ChatPeer& carol = Peer(9);
    Element block("iq", "jabber:client");
    block.SetAttribute("type", "set").SetAttribute("id", "block-alice");
    block.Add("add", "urn:xmpp:add:private:chat:blacklist").AddText("user", JidOf(7));
    carol.Send(block);
    PumpChat([&] {
        return std::ranges::any_of(carol.Received(),
                                   [](const Element& stanza) { return stanza.Attribute("id") == "block-alice"; });
    });
    const auto upper = [](std::string_view text) { return base::ToUpper(text); };
    struct Spelling
    {
        const char* Name;
        bool IsNameInCapitals;
        bool IsDomainInCapitals;
    };
    const std::vector<Spelling> spellings = {
        {"as the server writes it", false, false},
        {"the name in capitals", true, false},
        {"the domain in capitals", false, true},
        {"every letter in capitals", true, true},
    };
    const auto text = [&](const std::string& words) { return [&, words] { return HasText(Events->Received, words); }; };
    const auto sessionsOf = [&](const std::string& address) {
        std::vector<std::string> ids;
        for (const auto& [id, info] : Client->GetSessionList()) {
            if (ZUB::Xmpp::SameBare(id, address)) {
                ids.push_back(id);
            }
        }
        return ids;
    };
    const auto failureOf = [&](const std::string& id) -> std::optional<std::string> {
        for (const auto& [message, error] : Events->SendFailures) {
            if (message.id == id) {
                return error;
            }
        }
        return std::nullopt;
    };
    int round = 0;
    for (const Spelling& spelling : spellings) {
        SCOPED_TRACE(spelling.Name);
        const auto spell = [&](const std::string& address) {
            const size_t at = address.find('@');
            const size_t slash = std::min(address.find('/'), address.size());
            const std::string name = address.substr(0, at);
            const std::string domain = address.substr(at + 1, slash - at - 1);
            return (spelling.IsNameInCapitals ? upper(name) : name) + "@" +
                   (spelling.IsDomainInCapitals ? upper(domain) : domain) + address.substr(slash);
        };
        const std::string n = std::to_string(++round);
        const std::string room = MakeRoom("dock" + n, {7, 8});
        const std::string quay = MakeRoom("quay" + n, {7});

        // The entry is answered from the room as the server spells it, and so are the member list and the exit.
        const size_t entered = Events->Entered.size();
        Client->EnterMucRoom(spell(room), std::nullopt);
        PumpChat([&] { return Events->Entered.size() > entered; });
        ASSERT_TRUE(Events->Entered.back().Success) << Events->Entered.back().Error;
        JoinRoom(bob, room);
        const size_t members = Events->MemberLists.size();
        Client->GetMucRoomMember(spell(room));
        PumpChat([&] { return Events->MemberLists.size() > members; });
        EXPECT_TRUE(Events->MemberLists.back().Success) << Events->MemberLists.back().Error;

        // The room's message comes back from the room: one session, under the server's spelling.
        SendText(spell(room), MsgType::PeerToGroup, "to the group " + n);
        PumpChat(text("to the group " + n));
        EXPECT_EQ(sessionsOf(room), std::vector<std::string>{room});

        // A private message to an occupant goes through the room, whatever the room's spelling.
        const std::string bobInRoom = room + "/" + bob.Client().Settings().UserName;
        SendText(spell(bobInRoom), MsgType::PeerToPeer, "through the room " + n);
        PumpChat([&] { return std::ranges::count(bob.Bodies(), "through the room " + n) == 1; });

        // A player's messages: one session, under the server's spelling.
        SendText(spell(bob.Jid()), MsgType::PeerToPeer, "to bob " + n);
        PumpChat([&] { return std::ranges::count(bob.Bodies(), "to bob " + n) == 1; });
        bob.SendText(JidOf(7), "chat", "from bob " + n);
        PumpChat(text("from bob " + n));
        EXPECT_EQ(sessionsOf(bob.Jid()), std::vector<std::string>{bob.Jid()});

        // The server's refusals: of a room that the client did not enter, and of a player who blocked it.
        const std::string toQuay = SendText(spell(quay), MsgType::PeerToGroup, "to the quay " + n);
        PumpChat([&] { return failureOf(toQuay).has_value(); });
        EXPECT_FALSE(failureOf(toQuay).value_or("").empty());
        const std::string toCarol = SendText(spell(carol.Jid()), MsgType::PeerToPeer, "to carol " + n);
        PumpChat([&] { return failureOf(toCarol).has_value(); });
        EXPECT_EQ(failureOf(toCarol).value_or("(not refused)"), "the recipient does not take your messages");

        const size_t left = Events->Left.size();
        Client->LeaveMucRoom(spell(room));
        PumpChat([&] { return Events->Left.size() > left; });
        EXPECT_TRUE(Events->Left.back().Success) << Events->Left.back().Error;
    }
}

// Whoever writes is heard as the address that the server stamps, and says only what is its to say: the server and a
// room announce; a room passes on its occupants, to the group under the room's address and privately under the room's
// address with the occupant's nickname, never as the room itself; a player, the account's other sessions and anyone
// else speak privately, and for no group.
TEST_F(ChatRequestTest, EverySenderIsHeardAsItselfAndSaysOnlyWhatItMay)
{
    const base::TemporaryFolder folder;
    const sandbox::ChatCertificates certificates = sandbox::WriteChatCertificates(folder.Root(), {"chat.q7.test"});
    test::FakeChatServer fake(certificates);
    LogInTo(fake, certificates);
    int announcements = 0;
    ZUB::V3SDKManager& hub = ZUB::V3SDKManager::Instance();
    hub.RegisterEvent(ZUB::V3EventType::RefreshMail, [&](const ZUB::EventArgs&) { ++announcements; }, this);
    const std::string room = RoomJid("harbour");
    const std::string self = JidOf(7) + "/q7";
    struct Sender
    {
        const char* Name;
        std::string Address;
        /// Whom the game hears a private message from, and the session that it goes to.
        std::string PrivateFrom;
        /// Whom the game hears a group's message from; empty where it is dropped.
        std::string GroupFrom;
        bool MayAnnounce;
    };
    const std::vector<Sender> senders = {
        {"the room", room, room, room, true},
        {"the service in the room", room + "/q7-service", room + "/q7-service", room, true},
        {"an occupant through the room", room + "/gateway2|q7|8", room + "/gateway2|q7|8", room, false},
        {"the server", "chat.q7.test", "chat.q7.test", "chat.q7.test", true},
        {"a player", JidOf(8) + "/q7", JidOf(8), "", false},
        {"another session of the account", JidOf(7) + "/other", JidOf(7), "", false},
        {"someone of another server", "someone@elsewhere.test/x", "someone@elsewhere.test", "", false},
    };
    const auto text = [](const std::string& words) {
        return PayloadHelper::CreatePayload(PayloadHelper::CreateTextPayloadValue(words, {}), "")->ToJson();
    };
    const base::Ptr<Payload> mail = base::New<Payload>();
    mail->payloadTypeInString = "mail";
    mail->payloadTypeInEnum = PayloadType::MailType;
    mail->mailAnnouncePayloadValue = base::New<MailAnnouncePayloadValue>();
    mail->mailAnnouncePayloadValue->message_type = "NewMailToUser";
    const auto message = [&](const std::string& from, const std::string& type, const std::string& body) {
        Element stanza("message", "jabber:client");
        stanza.SetAttribute("from", from).SetAttribute("to", self).SetAttribute("type", type);
        stanza.SetAttribute("id", ZUB::Xmpp::XmppClient::NewId());
        stanza.AddText("body", body);
        return stanza.ToXml();
    };
    const auto heard = [&](const std::string& words) -> const ChatMessage* {
        const auto found = std::ranges::find_if(Events->Received,
                                                [&](const ChatMessage& received) { return TextOf(received) == words; });
        return found != Events->Received.end() ? &*found : nullptr;
    };
    int round = 0;
    for (const Sender& sender : senders) {
        const int before = announcements;
        const std::string privately = std::string("privately, ") + sender.Name;
        const std::string toTheGroup = std::string("to the group, ") + sender.Name;
        const std::string marker = "read " + std::to_string(++round);
        fake.Write(message(sender.Address, "chat", text(privately)) +
                   message(sender.Address, "groupchat", text(toTheGroup)) +
                   message(sender.Address, "chat", mail->ToJson()) + message(JidOf(9) + "/q7", "chat", text(marker)));
        PumpChat([&] { return heard(marker) != nullptr; });

        const ChatMessage* first = heard(privately);
        ASSERT_NE(first, nullptr) << sender.Name;
        EXPECT_EQ(first->from, sender.PrivateFrom) << sender.Name;
        EXPECT_EQ(first->messageType, MsgType::PeerToPeer) << sender.Name;
        EXPECT_EQ(first->to, JidOf(7)) << sender.Name;
        if (sender.PrivateFrom != JidOf(7)) {
            EXPECT_TRUE(Client->GetSessionList().contains(sender.PrivateFrom)) << sender.Name;
        }
        const ChatMessage* second = heard(toTheGroup);
        if (sender.GroupFrom.empty()) {
            EXPECT_EQ(second, nullptr) << sender.Name;
        } else {
            ASSERT_NE(second, nullptr) << sender.Name;
            EXPECT_EQ(second->from, sender.GroupFrom) << sender.Name;
            EXPECT_EQ(second->messageType, MsgType::PeerToGroup) << sender.Name;
        }
        EXPECT_EQ(announcements - before, sender.MayAnnounce ? 1 : 0) << sender.Name;
    }

    // An answer to the occupant goes to it through the room, privately; one to the room goes to its group.
    const std::string answer = SendText(room + "/gateway2|q7|8", MsgType::PeerToPeer, "back to you");
    const std::string toTheRoom = SendText(room, MsgType::PeerToGroup, "to all");
    const auto sent = [&](const std::string& id) -> std::optional<Element> {
        for (const Element& stanza : fake.Received()) {
            if (stanza.Attribute("id") == id) {
                return stanza;
            }
        }
        return std::nullopt;
    };
    PumpChat([&] { return sent(answer) && sent(toTheRoom); });
    EXPECT_EQ(sent(answer)->Attribute("to"), room + "/gateway2|q7|8");
    EXPECT_EQ(sent(answer)->Attribute("type"), "chat");
    EXPECT_EQ(sent(toTheRoom)->Attribute("to"), room);
    EXPECT_EQ(sent(toTheRoom)->Attribute("type"), "groupchat");
    hub.UnregisterListener(this);
}

// The user's own account said to be unavailable, by the server or by the account's other sessions: a burst of it is
// answered once, and one after a while again.
TEST_F(ChatRequestTest, ABurstOfTheAccountsOwnAbsenceIsAnsweredOnce)
{
    const base::TemporaryFolder folder;
    const sandbox::ChatCertificates certificates = sandbox::WriteChatCertificates(folder.Root(), {"chat.q7.test"});
    test::FakeChatServer fake(certificates);
    LogInTo(fake, certificates);
    const auto answers = [&] {
        return std::ranges::count_if(fake.Received(), [](const Element& stanza) {
            return stanza.Name == "presence" && !stanza.HasAttribute("type") && !stanza.HasAttribute("to");
        });
    };
    PumpChat([&] { return answers() == 1; });
    const std::vector<std::pair<const char*, std::function<std::string(int)>>> senders = {
        {"other sessions", [](int i) { return JidOf(7) + "/other" + std::to_string(i); }},
        {"this session", [](int) { return JidOf(7) + "/q7"; }},
        {"the account", [](int) { return JidOf(7); }},
    };
    long expected = 1;
    int round = 0;
    for (const auto& [name, sender] : senders) {
        std::string burst;
        for (int i = 0; i < 500; ++i) {
            burst += "<presence type='unavailable' from='" + sender(i) + "'/>";
        }
        const std::string marker = "read " + std::to_string(++round);
        fake.Write(burst + TextStanza(JidOf(8) + "/q7", "m", marker));
        PumpUntilReceived(marker);
        // What the client sends after the burst arrives after its answers.
        PumpUntilRead(fake, SendText(JidOf(8), MsgType::PeerToPeer, marker));
        ++expected;
        EXPECT_EQ(answers(), expected) << name;
        RunChat(11);
    }
}

// An answer that came before its request's time was up counts, however many stanzas came before it and however long
// the frame that reads them takes: the request fails for want of an answer only once what came in its time is read.
TEST_F(ChatRequestTest, AnAnswerThatCameInTimeCountsBehindAFullQueue)
{
    const base::TemporaryFolder folder;
    const sandbox::ChatCertificates certificates = sandbox::WriteChatCertificates(folder.Root(), {"chat.q7.test"});
    test::FakeChatServer fake(certificates);
    LogInTo(fake, certificates);
    PumpChat([&] { return !Events->ActiveBlackLists.empty(); });
    ReadAllThatCame(fake);
    const std::string room = RoomJid("harbour");
    /// The server's answer to the request with that id, written by the test; none where the fake answers at once.
    struct Answered
    {
        const char* Name;
        std::function<void()> Make;
        std::function<std::string(const std::string& id)> Answer;
        std::function<Ends()> Ended;
    };
    const std::vector<Answered> cases = {
        {"room entry", [&] { Client->EnterMucRoom(room, std::nullopt); },
         [&](const std::string& id) {
             return "<presence from='" + room + "/" + ChatImplement::I().GetSelfNickNameInMucRoom() + "' id='" + id +
                    "'/>";
         },
         [&] { return RoomEnds(Events->Entered, room); }},
        {"room exit", [&] { Client->LeaveMucRoom(room); },
         [&](const std::string& id) {
             return "<presence type='unavailable' from='" + room + "/" + ChatImplement::I().GetSelfNickNameInMucRoom() +
                    "' id='" + id + "'/>";
         },
         [&] { return RoomEnds(Events->Left, room); }},
        {"sticky notice", [&] { Client->GetStickyAnnouncementMessage(room); },
         [&](const std::string& id) { return "<message from='" + room + "' id='" + id + "'/>"; },
         [&] {
             Ends ends;
             for (const ChatEvents::Notice& notice : Events->Notices) {
                 ends.emplace_back(notice.Success, notice.Error);
             }
             return ends;
         }},
        // The fake answers without an address, which names no room.
        {"member list", [&] { Client->GetMucRoomMember(room); }, nullptr,
         [&] { return RoomEnds(Events->MemberLists, ""); }},
        {"stranger switch read", [&] { Client->GetStrangerSwitch(); }, nullptr,
         [&] {
             Ends ends;
             for (const auto& [success, isOn, text] : Events->SwitchGets) {
                 ends.emplace_back(success, text);
             }
             return ends;
         }},
    };
    // More stanzas than one frame reads, then every request and its answer, all of them in the requests' time.
    std::string filler;
    for (int i = 0; i < 2 * ChatMsgMgr::MAX_INVOKE_COUNT; ++i) {
        filler += "<presence from='" + JidOf(100 + i) + "/q7'/>";
    }
    fake.Write(filler);
    size_t queued = 2 * ChatMsgMgr::MAX_INVOKE_COUNT;
    for (const Answered& answered : cases) {
        const size_t sent = fake.Received().size();
        answered.Make();
        // Sent without a frame, which would read the stanzas that wait.
        std::string id;
        bool isIq = false;
        test::BlockUntil([&] {
            const std::vector<Element> received = fake.Received();
            if (received.size() > sent) {
                id = received.back().Attribute("id");
                isIq = received.back().Name == "iq";
            }
            return !id.empty();
        });
        // The fake answers every IQ at once, the sticky notice's query too, whose answer is a message.
        queued += isIq ? 1 : 0;
        if (answered.Answer) {
            fake.Write(answered.Answer(id));
            ++queued;
        }
    }
    // Received, and not yet read: then the frames that read them come after the requests' time.
    test::BlockUntil([&] { return ChatMsgMgr::QueuedCount() >= queued; });
    Step(16);
    PumpOrWait([&] { return ChatMsgMgr::QueuedCount() == 0; });
    RunChat(0.5);
    for (const Answered& answered : cases) {
        const Ends ends = answered.Ended();
        EXPECT_EQ(ends.size(), 1U) << answered.Name;
        EXPECT_TRUE(!ends.empty() && ends[0].first) << answered.Name << ": " << (ends.empty() ? "" : ends[0].second);
    }
}

// While the queue of received stanzas is full the connection reads nothing, and an answer may wait in the socket: the
// request's own time on the frame loop's clock leaves that out, so the answer still ends it, behind however many.
TEST_F(ChatRequestTest, ARequestWhoseAnswerWaitsBehindAFullQueueEndsWithItsAnswer)
{
    const base::TemporaryFolder folder;
    const sandbox::ChatCertificates certificates = sandbox::WriteChatCertificates(folder.Root(), {"chat.q7.test"});
    constexpr size_t kLimit = 4 * ChatMsgMgr::MAX_INVOKE_COUNT;
    QEL::ClientSettings settings = QEL::ClientSettings::Current();
    settings.ChatQueueLimit = static_cast<int>(kLimit);
    QEL::ClientSettings::Apply(settings);
    test::FakeChatServer fake(certificates);
    LogInTo(fake, certificates);
    PumpChat([&] { return !Events->ActiveBlackLists.empty(); });
    std::string filler;
    for (size_t i = 0; i < kLimit; ++i) {
        filler += "<presence from='" + JidOf(100 + static_cast<int32_t>(i)) + "/q7'/>";
    }
    fake.Write(filler);
    test::BlockUntil([&] { return ChatMsgMgr::QueuedCount() == kLimit; });
    // As many again wait outside the full queue, and the answer, which the fake gives at once, behind them.
    fake.Write(filler);
    const size_t sent = fake.Received().size();
    Client->GetMucRoomMember(RoomJid("harbour"));
    test::BlockUntil([&] { return fake.Received().size() > sent; });
    test::BlockUntil([] { return ChatMsgMgr::IsWaitingForRoom(); });
    Step(16);
    PumpOrWait([&] { return !Events->MemberLists.empty(); });
    ASSERT_EQ(Events->MemberLists.size(), 1U);
    EXPECT_TRUE(Events->MemberLists[0].Success) << Events->MemberLists[0].Error;
    EXPECT_EQ(Events->Disconnects, 0);
}

// The sticky notice's answer is a message, which the connection's wait for the query's IQ does not see: when the
// connection ends, an answer that came before still counts, behind however many stanzas, also one that the connection
// had read and held for want of room in the queue.
TEST_F(ChatRequestTest, AnAnswerThatCameBeforeTheConnectionEndedCountsBehindAFullQueue)
{
    const base::TemporaryFolder folder;
    const sandbox::ChatCertificates certificates = sandbox::WriteChatCertificates(folder.Root(), {"chat.q7.test"});
    test::AllowError("fail to connect to chat server");
    const std::string room = RoomJid("harbour");
    constexpr size_t kFiller = 2 * ChatMsgMgr::MAX_INVOKE_COUNT;
    enum class End
    {
        ServerGoes,
        GameEnds,
        NewConnection,
    };
    struct Ending
    {
        const char* Name;
        End How;
        /// Whether the queue is full when the answer comes, so that it waits with the connection.
        bool IsHeld;
    };
    const std::vector<Ending> endings = {
        {"the server goes away", End::ServerGoes, false},
        {"the game ends the connection", End::GameEnds, false},
        {"the server goes away while the answer waits for room", End::ServerGoes, true},
        {"the game ends the connection while the answer waits for room", End::GameEnds, true},
        {"a new connection while the answer waits for room", End::NewConnection, true},
    };
    for (const Ending& ending : endings) {
        QEL::ClientSettings settings = QEL::ClientSettings::Current();
        settings.ChatQueueLimit = ending.IsHeld ? static_cast<int>(kFiller) : 5000;
        QEL::ClientSettings::Apply(settings);
        {
            test::FakeChatServer fake(certificates);
            fake.EndEachSessionAt(test::SessionEnd::Never);
            Events = base::New<ChatEvents>();
            ChatImplement::I().SetChatClientHandler(Events);
            LogInTo(fake, certificates);
            PumpChat([&] { return !Events->ActiveBlackLists.empty(); });
            ReadAllThatCame(fake);
            fake.AnswerNoIqs();
            std::string filler;
            for (size_t i = 0; i < kFiller; ++i) {
                filler += "<presence from='" + JidOf(100 + static_cast<int32_t>(i)) + "/q7'/>";
            }
            fake.Write(filler);
            const size_t sent = fake.Received().size();
            Client->GetStickyAnnouncementMessage(room);
            std::string id;
            test::BlockUntil([&] {
                const std::vector<Element> received = fake.Received();
                if (received.size() > sent) {
                    id = received.back().Attribute("id");
                }
                return !id.empty();
            });
            fake.Write("<message from='" + room + "' id='" + id +
                       "'><result xmlns='urn:xmpp:toping_notice'><exist>false</exist><body/></result></message>");
            // Read by the connection: queued behind the filler, or held behind a full queue.
            if (ending.IsHeld) {
                test::BlockUntil([] { return ChatMsgMgr::IsWaitingForRoom(); });
            } else {
                test::BlockUntil([&] { return ChatMsgMgr::QueuedCount() >= kFiller + 1; });
            }
            if (ending.How == End::GameEnds) {
                Client->Disconnect();
            } else if (ending.How == End::NewConnection) {
                ConnectionMgr::Instance().Reconnect(ReconnectType::NetCheck);
            }
            if (ending.How != End::ServerGoes) {
                PumpOrWait([&] { return !Events->Notices.empty() && ChatMsgMgr::QueuedCount() == 0; });
            }
        }
        PumpOrWait([&] { return !Events->Notices.empty() && ChatMsgMgr::QueuedCount() == 0; });
        RunChat(0.5);
        ASSERT_EQ(Events->Notices.size(), 1U) << ending.Name;
        EXPECT_TRUE(Events->Notices[0].Success) << ending.Name << ": " << Events->Notices[0].Error;
    }
}

} // namespace

// A request that reaches the client is answered as the protocol wants: what the chat does with a result, the rest
// with the error that says it cannot serve it, under the request's id and to whoever asked; an answer is answered
// with nothing.
TEST_F(ChatRequestTest, EveryRequestThatReachesTheClientGetsItsAnswer)
{
    const base::TemporaryFolder folder;
    const sandbox::ChatCertificates certificates = sandbox::WriteChatCertificates(folder.Root(), {"chat.q7.test"});
    test::FakeChatServer fake(certificates);
    LogInTo(fake, certificates);
    const std::string player = JidOf(8) + "/q7";
    struct Case
    {
        const char* Name;
        std::string From;
        const char* Type;
        const char* Query;
        const char* Answer; ///< The answer's type and error condition; empty for none.
    };
    const Case cases[] = {
        {"a player's unknown query", player, "get", "<query xmlns='urn:q7:unknown'/>", "error service-unavailable"},
        {"a player's unknown command", player, "set", "<query xmlns='urn:q7:unknown'/>", "error service-unavailable"},
        {"the same once more", player, "get", "<query xmlns='urn:q7:unknown'/>", "error service-unavailable"},
        {"the server's unknown query", "", "get", "<version xmlns='jabber:iq:version'/>", "error service-unavailable"},
        {"a request without a query", player, "get", "", "error service-unavailable"},
        {"a player's ping", player, "get", "<ping xmlns='urn:xmpp:ping'/>", "result"},
        {"the server's ping", "chat.q7.test", "get", "<ping xmlns='urn:xmpp:ping'/>", "result"},
        {"the server's change of the contacts", "", "set", "<query xmlns='jabber:iq:roster'/>", "result"},
        {"the account's change of the contacts", JidOf(7), "set", "<query xmlns='jabber:iq:roster'/>", "result"},
        {"a player's change of the contacts", player, "set", "<query xmlns='jabber:iq:roster'/>",
         "error service-unavailable"},
        {"an answer that no request awaits", player, "result", "", ""},
        {"an error that no request awaits", player, "error", "", ""},
    };
    int number = 0;
    for (const Case& c : cases) {
        const std::string id = "asked-" + std::to_string(++number);
        const std::string from = c.From.empty() ? "" : " from='" + c.From + "'";
        fake.Write("<iq type='" + std::string(c.Type) + "' id='" + id + "'" + from + ">" + c.Query + "</iq>");
        // The client answers what it reads in order: by the time the message after the request arrives, the
        // answer has gone out, or none goes.
        const std::string marker = "after " + id;
        fake.Write(TextStanza(player, "m" + id, marker));
        PumpUntilReceived(marker);
        PumpUntilRead(fake, SendText(JidOf(8), MsgType::PeerToPeer, marker));
        std::vector<std::string> answers;
        for (const Element& stanza : fake.Received()) {
            if (stanza.Name == "iq" && stanza.Attribute("id") == id) {
                const Element* error = stanza.Child("error");
                const std::string condition =
                    error && !error->Children.empty() ? " " + std::string(error->Children.front().Name) : "";
                answers.push_back(stanza.Attribute("type") + condition);
                EXPECT_EQ(stanza.Attribute("to"), c.From) << c.Name;
            }
        }
        EXPECT_EQ(answers, *c.Answer ? std::vector<std::string>{c.Answer} : std::vector<std::string>{}) << c.Name;
    }
}
