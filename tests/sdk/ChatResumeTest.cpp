#include "base/files/TemporaryFolder.h"
#include "core/settings/ClientSettings.h"
#include "sandbox/chat/ChatAuthority.h"
#include "sdk/chat/ChatImplement.h"
#include "sdk/chat/PayloadHelper.h"
#include "sdk/chat/xmpp/StreamManagement.h"
#include "sdk/chat/xmpp/XmppClient.h"
#include "support/base/ExpectedErrors.h"
#include "support/sdk/ChatTest.h"
#include "support/sdk/FakeChatServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>

// What a managed stream keeps of the game's sends when its server refuses a resume, counts wrongly, stops counting or
// breaks the resume itself: against a fake server, which can be made to do each of these at the moment it matters.

namespace {

using namespace ZUB::Chat;
using test::FakeChatServer;
using test::ResumeAnswer;
using ZUB::Xmpp::Element;
using ZUB::Xmpp::XmppClient;

constexpr uint32_t kMax = std::numeric_limits<uint32_t>::max();

// The counts of either end wrap at 2^32; a count is new only within what was sent, and never goes back.
TEST(StreamCountTest, ACountIsNewOnlyWithinWhatWasSentAcrossTheWrap)
{
    const struct
    {
        const char* Name;
        uint32_t Counted;
        uint32_t Handled;
        size_t Waiting;
        std::optional<uint32_t> Newly;
    } cases[] = {
        {"all that was sent", 4, 7, 3, 3},
        {"a part", 4, 5, 3, 1},
        {"the same count again", 4, 4, 3, 0},
        {"past the wrap", kMax - 1, 1, 3, 3},
        {"up to the wrap", kMax - 2, kMax, 3, 2},
        {"more than was sent", 4, 8, 3, std::nullopt},
        {"more than was sent, past the wrap", kMax, 4, 3, std::nullopt},
        {"behind the count before", 4, 3, 3, std::nullopt},
        {"behind, across the wrap", 1, kMax, 3, std::nullopt},
        {"anything, where nothing waits", 4, 5, 0, std::nullopt},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(ZUB::Xmpp::NewlyCounted(row.Counted, row.Handled, row.Waiting), row.Newly);
        if (!row.Newly) {
            const std::string fault = ZUB::Xmpp::CountFault(row.Counted, row.Handled, row.Waiting);
            const bool isBehind = std::string_view(row.Name).starts_with("behind");
            EXPECT_EQ(fault.find("went back") != std::string::npos, isBehind) << fault;
            EXPECT_EQ(ZUB::Xmpp::CountErrorXml(row.Counted, row.Handled, row.Waiting).find("handled-count-too-high") !=
                          std::string::npos,
                      !isBehind);
        }
    }
}

class ChatResumeTest : public test::ChatTest
{
protected:
    void SetUp() override
    {
        test::ChatTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        m_Certificates = sandbox::WriteChatCertificates(m_Folder.Root(), {"chat.q7.test"});
        QEL::ClientSettings settings = QEL::ClientSettings::Current();
        settings.ChatAuthorityFile = m_Certificates.AuthorityFile;
        QEL::ClientSettings::Apply(settings);
        test::AllowError("fail to connect to chat server");
    }

    /// A fake server that manages the stream, takes one connection after another and answers each resume as
    /// `resumes` says.
    FakeChatServer& Fake(std::deque<ResumeAnswer> resumes = {}, std::string beforeEnabled = {})
    {
        m_Fake = std::make_unique<FakeChatServer>(m_Certificates);
        m_Fake->ManageStreams(std::move(beforeEnabled), std::move(resumes));
        m_Fake->EndEachSessionAt(test::SessionEnd::Never);
        return *m_Fake;
    }

    void LogInToFake(int connectLimit = test::kChatConnectLimit)
    {
        Client = std::make_unique<ChatClient>(Events, SaveFolder, true, true, 15, false);
        Client->Login(JidOf(7), "token", "127.0.0.1", m_Fake->Port(), connectLimit);
        PumpChat([&] { return !Events->Logins.empty(); });
        ASSERT_TRUE(Events->Logins[0].first) << Events->Logins[0].second;
        // The log-in's own stanzas are counted before the drill begins.
        PumpChat([&] { return m_Fake->ClientStanzas() >= 3; });
        RunChat(0.2);
        Settle();
    }

    /// Tells the client the server's count of all it got so far, and waits until the client has read it: the client
    /// answers the request for its own count that follows, and reads in order.
    void Settle()
    {
        const uint32_t answers = m_Fake->ClientAnswers();
        m_Fake->Write("<a xmlns='urn:xmpp:sm:3' h='" + std::to_string(m_Fake->ClientStanzas()) +
                      "'/><r xmlns='urn:xmpp:sm:3'/>");
        PumpChat([&] { return m_Fake->ClientAnswers() > answers; });
    }

    std::string Own(const std::string& room) const
    {
        return room + "/" + ChatImplement::I().GetSelfNickNameInMucRoom();
    }

    /// The ids of the entries into the room that the server got, in order.
    std::vector<std::string> Entries(const std::string& room) const
    {
        std::vector<std::string> ids;
        for (const Element& stanza : m_Fake->Received()) {
            if (stanza.Name == "presence" && stanza.Attribute("to") == Own(room) && !stanza.HasAttribute("type")) {
                ids.push_back(stanza.Attribute("id"));
            }
        }
        return ids;
    }

    /// Enters the room, the fake letting the user in.
    void Enter(const std::string& room)
    {
        const size_t before = Entries(room).size();
        const size_t entered = Events->Entered.size();
        Client->EnterMucRoom(room, std::nullopt);
        PumpChat([&] { return Entries(room).size() > before; });
        m_Fake->Write("<presence from='" + Own(room) + "' id='" + Entries(room).back() +
                      "'><x xmlns='http://jabber.org/protocol/muc#user'><status code='110'/></x></presence>");
        PumpChat([&] { return Events->Entered.size() > entered; });
        ASSERT_TRUE(Events->Entered.back().Success) << Events->Entered.back().Error;
    }

    std::string Say(const std::string& to, MsgType type, const std::string& text)
    {
        return Client->SendMessage(to, type, ChatClient::CreateTextPayloadValue(text, {}), "");
    }

    /// How many times the server got a message of that text, and where the last one stood among all it got.
    std::pair<int, size_t> Got(const std::string& text) const
    {
        const std::string quoted = "\"" + text + "\"";
        int count = 0;
        size_t at = 0;
        const std::vector<Element> received = m_Fake->Received();
        for (size_t i = 0; i < received.size(); ++i) {
            const Element* body = received[i].Child("body");
            if (received[i].Name == "message" && body && body->Text.find(quoted) != std::string::npos) {
                ++count;
                at = i;
            }
        }
        return {count, at};
    }

    /// The index of the last entry into the room among all that the server got.
    size_t LastEntry(const std::string& room) const
    {
        const std::vector<Element> received = m_Fake->Received();
        size_t at = 0;
        for (size_t i = 0; i < received.size(); ++i) {
            if (received[i].Name == "presence" && received[i].Attribute("to") == Own(room) &&
                !received[i].HasAttribute("type")) {
                at = i;
            }
        }
        return at;
    }

    std::vector<std::string> FailedWith(const std::string& reason) const
    {
        std::vector<std::string> ids;
        for (const auto& [message, error] : Events->SendFailures) {
            if (error == reason) {
                ids.push_back(message.id);
            }
        }
        return ids;
    }

    /// Steps frames of game time, as the reconnect's wait needs, until the condition holds.
    void AwaitInGameTime(const std::function<bool()>& condition)
    {
        const auto limit = std::chrono::steady_clock::now() + test::kHangLimit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > limit) {
                throw std::runtime_error("the chat did not get there in time");
            }
            RunChat(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    /// Ends the row's client and server, and runs what they still posted, so that none of it reaches the next row's
    /// reports.
    void EndRow()
    {
        Client.reset();
        m_Fake.reset();
        RunChat(0.2);
    }

    void Break() const { ::shutdown(m_Fake->ClientEnd(), SHUT_RDWR); }

    base::TemporaryFolder m_Folder;
    sandbox::ChatCertificates m_Certificates;
    std::unique_ptr<FakeChatServer> m_Fake;
};

/// How the stream before ends: the line breaks under it, and the client tries the resume at once; or the game drops
/// the connection and connects again itself, which tries the resume first too.
enum class Ending
{
    TheLineBreaks,
    TheGameConnectsAgain,
};

// The server refuses to resume the stream. The fresh session that follows enters the rooms again, and then sends
// again the messages of the game that the server surely had not, each once, never those that it had; where the
// server does not say how many it had, each message that it may not have had is told as maybe sent, and none goes
// twice. What the game asked for and had no answer to fails with its reason.
TEST_F(ChatResumeTest, AFreshSessionAfterARefusedResumeEntersTheRoomsAgainAndLosesNothingOfTheGames)
{
    const struct
    {
        const char* Name;
        ResumeAnswer Answer;
        Ending End;
    } cases[] = {
        {"refused with its count, the line broke", ResumeAnswer::RefusesWithCount, Ending::TheLineBreaks},
        {"refused without a count, the line broke", ResumeAnswer::RefusesWithoutCount, Ending::TheLineBreaks},
        {"refused with its count, the game connected again", ResumeAnswer::RefusesWithCount,
         Ending::TheGameConnectsAgain},
        {"refused without a count, the game connected again", ResumeAnswer::RefusesWithoutCount,
         Ending::TheGameConnectsAgain},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name);
        Events = base::New<test::ChatEvents>();
        FakeChatServer& fake = Fake({row.Answer});
        LogInToFake();
        const std::string quay = RoomJid("quay");
        const std::string dock = RoomJid("dock");
        Enter(quay);
        const std::string peer = JidOf(8);
        Say(peer, MsgType::PeerToPeer, "had 0");
        Say(quay, MsgType::PeerToGroup, "had 1");
        PumpChat([&] { return Got("had 1").first == 1; });
        Settle();
        // The server counts no more: what comes now it had, by its own word, not.
        fake.AnswerCountRequests(false, fake.ClientStanzas());
        fake.AnswerNoIqs();
        std::vector<std::string> lost;
        lost.push_back(Say(peer, MsgType::PeerToPeer, "lost 0"));
        lost.push_back(Say(quay, MsgType::PeerToGroup, "lost 1"));
        Client->GetMucRoomMember(quay);
        Client->EnterMucRoom(dock, std::nullopt);
        PumpChat([&] { return Got("lost 1").first == 1; });
        PumpChat([&] { return Entries(dock).size() == 1; });
        PumpChat([&] { return Events->Sent.size() == 4; });
        fake.AnswerNoIqs(false);
        if (row.End == Ending::TheLineBreaks) {
            Break();
        } else {
            ChatImplement::I().DropConnection();
            Client->ReConnect();
        }
        AwaitInGameTime([&] {
            return Events->ReLogins.size() + Events->Logins.size() > 1 && Entries(quay).size() == 2 &&
                   !Events->MemberLists.empty() && Events->Entered.size() == 2;
        });
        RunChat(0.5);

        EXPECT_FALSE(Events->MemberLists.back().Success);
        EXPECT_FALSE(Events->MemberLists.back().Error.empty());
        EXPECT_EQ(Events->Entered.back().Id, dock);
        EXPECT_FALSE(Events->Entered.back().Success);
        EXPECT_FALSE(Events->Entered.back().Error.empty());
        EXPECT_EQ(Entries(dock).size(), 1U) << "a failed entry was sent again";
        EXPECT_EQ(Got("had 0").first, 1);
        EXPECT_EQ(Got("had 1").first, 1);
        if (row.Answer == ResumeAnswer::RefusesWithCount) {
            EXPECT_EQ(Got("lost 0").first, 2);
            EXPECT_EQ(Got("lost 1").first, 2);
            // The room takes a group's message only from an occupant: its entry goes first.
            EXPECT_LT(LastEntry(quay), Got("lost 1").second);
            EXPECT_TRUE(Events->SendFailures.empty());
        } else {
            EXPECT_EQ(Got("lost 0").first, 1);
            EXPECT_EQ(Got("lost 1").first, 1);
            EXPECT_EQ(FailedWith("NetWorkUnknown"), lost);
        }
        // The fresh session goes on.
        Say(peer, MsgType::PeerToPeer, "after");
        PumpChat([&] { return Got("after").first == 1; });
        EndRow();
    }
}

// The server's count of the client's stanzas, where it is no count of what was sent, ends the session with the
// protocol's stream error, and what the server had not counted is told as maybe sent, never dropped as if the server
// had it. A count that comes again, or an ack and a request for the count before the stream is managed, change
// nothing.
TEST_F(ChatResumeTest, ACountThatIsNoCountOfWhatWasSentEndsTheSessionAndDropsNothing)
{
    const struct
    {
        const char* Name;
        /// The count written, from the count before.
        std::optional<int64_t> Count;
        std::string BeforeEnabled;
        bool IsFault;
    } cases[] = {
        {"more than was sent", 10, "", true},
        {"behind the count before", -1, "", true},
        {"without a count", std::nullopt, "", true},
        {"the same count again", 0, "", false},
        {"an ack and a request before the stream was managed", 0,
         "<a xmlns='urn:xmpp:sm:3' h='7'/><r xmlns='urn:xmpp:sm:3'/>", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name);
        Events = base::New<test::ChatEvents>();
        FakeChatServer& fake = Fake({}, row.BeforeEnabled);
        LogInToFake();
        const uint32_t counted = fake.ClientStanzas();
        fake.AnswerCountRequests(false);
        std::vector<std::string> waiting;
        for (int i = 0; i < 3; ++i) {
            waiting.push_back(Say(JidOf(8), MsgType::PeerToPeer, "waiting " + std::to_string(i)));
        }
        PumpChat([&] { return Got("waiting 2").first == 1 && Events->Sent.size() == 3; });
        if (row.Count) {
            fake.WriteCount(static_cast<uint32_t>(counted + *row.Count));
        } else {
            fake.Write("<a xmlns='urn:xmpp:sm:3'/>");
        }
        if (row.IsFault) {
            AwaitInGameTime([&] { return Events->Disconnects > 0 && FailedWith("NetWorkUnknown").size() == 3; });
            EXPECT_EQ(FailedWith("NetWorkUnknown"), waiting);
            std::vector<Element> received;
            PumpChat([&] {
                received = fake.Received();
                return std::ranges::find(received, std::string("error"), &Element::Name) != received.end();
            });
            const auto error = std::ranges::find(received, std::string("error"), &Element::Name);
            EXPECT_NE(error->Child("undefined-condition", "urn:ietf:params:xml:ns:xmpp-streams"), nullptr);
            EXPECT_EQ(error->Child("handled-count-too-high", "urn:xmpp:sm:3") != nullptr, row.Count && *row.Count > 0);
            // A fresh session follows, where nothing was resumed.
            AwaitInGameTime([&] { return Events->ReLogins.size() == 1; });
            EXPECT_TRUE(Events->ReLogins[0].first);
        } else {
            RunChat(0.5);
            EXPECT_EQ(Events->Disconnects, 0);
            EXPECT_TRUE(Events->SendFailures.empty());
        }
        fake.AnswerCountRequests(true);
        Say(JidOf(8), MsgType::PeerToPeer, "after");
        PumpChat([&] { return Got("after").first == 1; });
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Got("waiting " + std::to_string(i)).first, 1) << i;
        }
        EndRow();
    }
}

// A server that stops counting: the client writes at most as much as may wait for the count, holds what the game
// sends next, and fails what goes past that with its reason; once the server counts, what waited goes, in order, and
// every send is told once.
TEST_F(ChatResumeTest, WhatWaitsForTheServersCountIsBoundedAndHeldNotDropped)
{
    const struct
    {
        const char* Name;
        size_t Count;
        size_t Size;
    } cases[] = {
        {"more stanzas than may wait", XmppClient::kUncountedLimit + 20, 16},
        {"more bytes than may wait", 3 * XmppClient::kUncountedBytes / 100'000 + 20, 100'000},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name);
        Events = base::New<test::ChatEvents>();
        FakeChatServer& fake = Fake();
        LogInToFake();
        const uint32_t counted = fake.ClientStanzas();
        fake.AnswerCountRequests(false);
        std::vector<std::string> ids;
        for (size_t i = 0; i < row.Count; ++i) {
            std::string text = "held " + std::to_string(i) + " ";
            text.resize(std::max(text.size(), row.Size), 'x');
            ids.push_back(Say(JidOf(8), MsgType::PeerToPeer, text));
            // Sent a few at a time, as frames go by.
            if (i % 50 == 49) {
                Client->Update();
            }
        }
        PumpChat([&] { return Events->Sent.size() + Events->SendFailures.size() > 0; });
        RunChat(0.5);
        const size_t written = fake.ClientStanzas() - counted;
        EXPECT_LE(written, XmppClient::kUncountedLimit);
        EXPECT_LT(written, row.Count);
        EXPECT_LE(written * row.Size, XmppClient::kUncountedBytes);
        EXPECT_EQ(Events->Sent.size(), written);
        // What goes past twice the bound fails at once with its reason; the rest waits.
        for (const auto& [message, error] : Events->SendFailures) {
            EXPECT_EQ(error, "NetWorkOffLine");
        }
        fake.AnswerCountRequests(true);
        fake.WriteCount(fake.ClientStanzas());
        PumpChat([&] { return Events->Sent.size() + Events->SendFailures.size() == row.Count; });
        // Each that did not fail reaches the server once, after those before it.
        PumpChat([&] { return fake.ClientStanzas() - counted >= row.Count - Events->SendFailures.size(); });
        RunChat(0.2);
        EXPECT_EQ(fake.ClientStanzas() - counted, row.Count - Events->SendFailures.size());
        EXPECT_EQ(Events->SendFailures.empty(), row.Size < 1000);
        EXPECT_EQ(Events->Disconnects, 0);
        EndRow();
    }
}

// The resume itself goes wrong: the line breaks while it is under way, the server takes longer than the connect's
// time-out to answer it, or it refuses and the fresh session's log-in breaks too. Each ends with a stream that
// works, the messages sent before the break there once each.
TEST_F(ChatResumeTest, ABreakDuringTheResumeOrItsFallbackEndsWithAStreamThatWorksAndLosesNothing)
{
    const struct
    {
        const char* Name;
        std::deque<ResumeAnswer> Answers;
        test::SessionEnd FreshEnd;
        bool IsResumed;
        int ConnectLimit = test::kChatConnectLimit;
    } cases[] = {
        {"the line breaks during the resume", {ResumeAnswer::Breaks}, test::SessionEnd::Never, true},
        {"the resume takes longer than the time-out", {ResumeAnswer::IsSilent}, test::SessionEnd::Never, true, 3},
        {"refused, and the fresh session's log-in breaks",
         {ResumeAnswer::RefusesWithCount},
         test::SessionEnd::AtFirstRequest,
         false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name);
        Events = base::New<test::ChatEvents>();
        FakeChatServer& fake = Fake(row.Answers);
        LogInToFake(row.ConnectLimit);
        fake.AnswerCountRequests(false, fake.ClientStanzas());
        for (int i = 0; i < 3; ++i) {
            Say(JidOf(8), MsgType::PeerToPeer, "across " + std::to_string(i));
        }
        PumpChat([&] { return Got("across 2").first == 1 && Events->Sent.size() == 3; });
        fake.EndEachSessionAt(row.FreshEnd);
        Break();
        if (row.FreshEnd != test::SessionEnd::Never) {
            // The fresh session's first connect breaks at its first request; the next is let through.
            AwaitInGameTime([&] { return Events->Disconnects > 0 && fake.Connections() >= 3; });
            fake.EndEachSessionAt(test::SessionEnd::Never);
            AwaitInGameTime([&] { return !Events->ReLogins.empty() && Events->ReLogins.back().first; });
        }
        Say(JidOf(8), MsgType::PeerToPeer, "after");
        PumpChat([&] { return Got("after").first >= 1; });
        RunChat(0.3);
        EXPECT_EQ(Events->Disconnects, row.IsResumed ? 0 : 1);
        for (int i = 0; i < 3; ++i) {
            // The server said it had none of them, so each goes again once.
            EXPECT_EQ(Got("across " + std::to_string(i)).first, 2) << i;
        }
        EXPECT_TRUE(Events->SendFailures.empty() || !row.IsResumed);
        EndRow();
    }
}

} // namespace
