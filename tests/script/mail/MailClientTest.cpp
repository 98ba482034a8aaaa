/*
 * Runs the game's mail client against the SDK and a mail server within the test, from log-in to
 * what the boxes show. Each frame ticks the client, which asks for pages, takes the answers and
 * fills one cache per box. Tests deliver mails on the server, log in, wait until a box holds the
 * expected number, and then act on the mails or restart the game. Log-in has an order: the SDK
 * runs and is signed in before the game's ids are set, and the log-in notice comes last.
 */
#include "script/mail/LMail.h"
#include "script/mail/MailBoxCacheController.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/mail/MailCacheManager.h"
#include "support/sdk/MailTest.h"

#include <algorithm>

namespace test {
namespace {

using namespace ZUB::SDK::Mail;
using Q7::ScriptCore::LZubSdk;
using testing::ElementsAre;

/// The game's side, as a host that wants game mail would do it: the ids, the log-in notice and a tick per frame.
class MailClientTest : public MailTest
{
protected:
    void SetUp() override
    {
        MailTest::SetUp();
        AllowError("[LPay]");
        // Without this tick the box caches would send none of their queued requests, and the waits
        // below would run out.
        EachFrame = [] { LMail::I().update(); };
    }

    void TearDown() override
    {
        LZubSdk::I().DeInitLogin();
        // The paging test registers its handler with the fixture as owner, and the handler writes
        // to a local of that test. Removing it keeps a later event from reaching it.
        ZUB::V3SDKManager::Instance().UnregisterEvent(ZUBMailEventKey::MailHeadListNtf, this);
        // These ids are static and would carry this test's character into the next one.
        LMail::PlayerID = -1;
        LMail::CharacterID = "1";
        LMail::GameID = "n1";
        MailTest::TearDown();
    }

    void LogInGame()
    {
        // A test may start the SDK itself, to register on the hub before the first page comes.
        if (!Hub().isInit) {
            StartSdk();
        }
        SignIn();
        // One character goes in twice, as a number and as text. Both must be there before
        // OnLoginSucceed.
        LMail::PlayerID = kCharacter;
        LMail::CharacterID = std::to_string(kCharacter);
        LMail::GameID = kGame;
        LZubSdk::I().OnLoginSucceed();
    }

    // The game logs out before the SDK goes down, and LogInGame then sets the ids and gives the
    // notice again.
    void RestartGame()
    {
        LZubSdk::I().DeInitLogin();
        RestartSdk();
        LogInGame();
    }

    // Turns a missing box into an exception with a message, where a null pointer would end the
    // whole run.
    static MailBoxCacheController& BoxCache(MailBoxType box)
    {
        MailBoxCacheController* controller = LMail::I().GetMailBoxCacheController(box);
        if (!controller) {
            throw std::runtime_error("no such box cache");
        }
        return *controller;
    }

    // Waits for exactly this count. A box that goes past it between two looks does not meet the
    // condition, so the wait runs to its limit.
    void WaitForMails(MailBoxType box, int count)
    {
        RunMail([&] { return BoxCache(box).NumLocalMail() == count; }, 5);
    }

    // Deliver returns ids from oldest to newest and a box lists them the other way round. The list
    // is taken by value, so the caller's order stays.
    static std::vector<int64_t> Newest(std::vector<int64_t> ids)
    {
        std::ranges::reverse(ids);
        return ids;
    }
};

TEST_F(MailClientTest, FortyMailsComeIntoTheSystemBoxInPagesOfFifteen)
{
    const std::vector<int64_t> ids = Deliver(40);
    std::vector<size_t> pages;
    StartSdk();
    // Registered after the SDK starts and before the log-in, so that the first page is counted
    // too.
    Hub().RegisterEvent(
        ZUBMailEventKey::MailHeadListNtf,
        [&](const ZUB::EventArgs& args) {
            // The cast needs this exact type and throws on another, which would show a change in
            // what the event carries.
            pages.push_back(std::any_cast<std::vector<base::Ptr<ZUB::MailData>>>(args.at(1)).size());
        },
        this);
    LogInGame();
    WaitForMails(MailBoxType::MailBoxTypeSystem, 40);

    EXPECT_THAT(pages, ElementsAre(15, 15, 10));
    EXPECT_EQ(BoxCache(MailBoxType::MailBoxTypeSystem).LocalMailIDs(), Newest(ids));
    EXPECT_EQ(LMail::I().NumUnreadMail(), 40);
    EXPECT_EQ(LMail::I().CurrentMailBoxType(), MailBoxType::MailBoxTypeSystem);
    // The hub's own client id, which only its older start-up sets; the requests name the game by the SDK's.
    EXPECT_EQ(Service().ClientID, Hub().ClientID);
}

TEST_F(MailClientTest, ReadCollectAndDeleteSurviveARestartOfTheClient)
{
    const std::vector<int64_t> ids = Deliver(5);
    LogInGame();
    WaitForMails(MailBoxType::MailBoxTypeSystem, 5);

    std::vector<std::string> answers;
    // Keeps the failure's message in place of "ok", so a failed comparison prints the reason.
    const LMail::MailGetCallback note = [&](bool success, const std::string& message, const std::any&) {
        answers.push_back(success ? "ok" : message);
    };
    LMail::I().ReadMail(ids[0], note);
    // A collection answers with a string as its third argument, so it cannot share the callback
    // above.
    LMail::I().CollectionMail({ids[1]}, [&](bool ok, const std::string& reason, const std::string&) {
        answers.push_back(ok ? "ok" : reason);
    });
    LMail::I().DelMailReq({ids[2]}, note);
    // The answers alone are not enough: the collected mail has to turn up in its new box as well.
    RunMail([&] { return answers.size() == 3 && BoxCache(MailBoxType::MailBoxTypeCollect).NumLocalMail() == 1; }, 5);
    EXPECT_THAT(answers, ElementsAre("ok", "ok", "ok"));
    // A delete or a move takes the mail out of its box's list at once.
    EXPECT_EQ(BoxCache(MailBoxType::MailBoxTypeSystem).LocalMailIDs(), (std::vector<int64_t>{ids[4], ids[3], ids[0]}));

    RestartGame();
    // Five mails less one moved and one deleted leave three. Of these ids[0] was read, so two are
    // unread.
    WaitForMails(MailBoxType::MailBoxTypeSystem, 3);
    WaitForMails(MailBoxType::MailBoxTypeCollect, 1);
    MailBoxCacheController& system = BoxCache(MailBoxType::MailBoxTypeSystem);
    EXPECT_EQ(system.LocalMailIDs(), (std::vector<int64_t>{ids[4], ids[3], ids[0]}));
    EXPECT_EQ(system.GetZUBMailStructWithMailId(ids[0])->mailBase->flags, 1);
    EXPECT_EQ(system.GetZUBMailStructWithMailId(ids[3])->mailBase->flags, 0);
    EXPECT_EQ(system.NumUnreadMail(), 2);
    EXPECT_EQ(BoxCache(MailBoxType::MailBoxTypeCollect).LocalMailIDs(), std::vector<int64_t>{ids[1]});
}

TEST_F(MailClientTest, AnAttachmentIsTakenOnceAndStaysTakenAfterARestart)
{
    const int64_t gift = Deliver(1, kSystemBox, true).front();
    LogInGame();
    // Tests that rely on the server's announcements log the character in here too, besides the
    // game's own log-in.
    LogIn(kCharacter);
    WaitForMails(MailBoxType::MailBoxTypeSystem, 1);
    int refreshes = 0;
    Hub().RegisterEvent(SDKMailEvent::RefreshMailUI, [&](const ZUB::EventArgs&) { ++refreshes; }, this);

    // The game server hands out the attachment, and then the game tells the mail client.
    ASSERT_TRUE(MailServer().CollectAttachment(kCharacter, gift));
    // The entry changes within the call, with no frame in between: 9 marks the mail both read and
    // collected, and the interface is told once.
    EXPECT_EQ(SDKMailClientCallSDK::GetAttachmentSuccess(gift)->mailBase->flags, 9);
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(MailServer().CollectAttachment(kCharacter, gift));
    // The handler counts into a local, and TearDown does not remove this event.
    Hub().UnregisterEvent(SDKMailEvent::RefreshMailUI, this);

    // The server's announcement of the change reaches the SDK's cache, which the next run reads.
    RunMail([&] { return ZUB::MailCacheManager::LoadMails({gift}, kSystemBox).at(0)->Base->Flags == 9; }, 5);
    Client->QuitChat();
    RestartGame();
    WaitForMails(MailBoxType::MailBoxTypeSystem, 1);
    const std::optional<MailData> view = SDKMailClientCallSDK::GetMailDataWithMailId(gift);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isGetAttachment());
}

TEST_F(MailClientTest, AnAnnouncedMailReachesItsBoxBeforeThePoll)
{
    LogInGame();
    LogIn(kCharacter);
    // Waits for the first poll and an empty, synchronised box. The mail delivered next can then
    // come by the announcement alone, which the unchanged poll count confirms at the end.
    RunMail(
        [&] { return RequestCount("/mail/polling") == 1 && BoxCache(MailBoxType::MailBoxTypeSystem).IsSyncComplete(); },
        5);
    const std::vector<int64_t> fresh = Deliver(1);
    MailServer().AnnounceNewMail(kCharacter, fresh);
    WaitForMails(MailBoxType::MailBoxTypeSystem, 1);

    EXPECT_EQ(BoxCache(MailBoxType::MailBoxTypeSystem).LocalMailIDs(), fresh);
    EXPECT_FALSE(LMail::I().IsNewMail);
    EXPECT_EQ(RequestCount("/mail/polling"), 1u);
}

TEST_F(MailClientTest, AMailToAlliancesIsSentTwiceWithACopyInTheSentBox)
{
    LogInGame();
    // Lets the traffic of the log-in finish before the mail is sent.
    Settle();
    std::vector<bool> answers;
    LMail::I().SendMailUnionReq({301, 302}, "Muster", "At dawn",
                                [&](bool success, const std::string&, const std::any&) { answers.push_back(success); });
    Settle();
    EXPECT_THAT(answers, ElementsAre(true, true));

    const std::vector<sandbox::Request> sends = Box.Http().Journal("/new/mail");
    ASSERT_EQ(sends.size(), 2u);
    // The two go at once, so the server may take them in either order.
    base::Json first = base::Json::Parse(sends[0].Param("payload"));
    base::Json copy = base::Json::Parse(sends[1].Param("payload"));
    // Box 3 marks the sender's copy, so after the swap `first` is the mail to the alliances.
    if (first.Get("mail").Get("base").Get("box_id").AsInt() == 3) {
        std::swap(first, copy);
    }
    EXPECT_EQ(first.Get("receivers").Size(), 2u);
    EXPECT_EQ(first.Get("receivers").At(0).Get("type").AsInt(), 2);
    EXPECT_EQ(first.Get("mail").Get("base").Get("box_id").AsInt(), 7);
    // The address is JSON text inside the JSON payload and needs a second parse. It names the
    // first of the two receivers.
    EXPECT_EQ(base::Json::Parse(first.Get("mail").Get("base").Get("head").Get("to").AsString()).Get("id").Text(),
              "301");
    EXPECT_EQ(copy.Get("receivers").Size(), 1u);
    EXPECT_EQ(copy.Get("mail").Get("base").Get("box_id").AsInt(), 3);
    for (const base::Json& payload : {first, copy}) {
        EXPECT_EQ(payload.Get("mail").Get("nlp_message").Text(), "Muster At dawn");
        EXPECT_EQ(payload.Get("mail").Get("expire").AsInt(), 86400);
    }
    // Of the two mails just the copy belongs to this character, and it lies in the sent box.
    ASSERT_EQ(MailServer().Mails(kCharacter).size(), 1u);
    EXPECT_EQ(MailServer().Mails(kCharacter).front().Box, 3);
}

} // namespace
} // namespace test
