/*
 * Drives the mail client against a sandbox mail server and compares the client's cache, the
 * server's store and the journal of HTTP requests. A typical test delivers mails at the server,
 * starts the client so that it syncs, makes a call and settles before it looks at the answer.
 * Restarts show what the cache's files kept, and faults set on a path make answers stall, break
 * off or turn to garbage. A fault has to be set before the request it is meant to hit, and the
 * journal is cleared where a test counts just the requests that follow. One test near the end uses
 * the server by itself, without a client.
 */
#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/files/TemporaryFolder.h"
#include "base/text/Strings.h"
#include "sandbox/Sandbox.h"
#include "sandbox/http/HttpHost.h"
#include "sdk/mail/MailCacheManager.h"
#include "sdk/mail/SDKMail.h"
#include "support/sdk/MailTest.h"

#include <algorithm>
#include <numeric>
#include <set>

namespace test {
namespace {

using namespace ZUB;
using testing::ElementsAre;
using testing::ElementsAreArray;

class MailServiceTest : public MailTest
{
protected:
    // Deliver gives the ids oldest first while a cached box lists them newest first, so expected
    // lists are turned round here. The parameter is a copy, and the caller's list keeps its order.
    std::vector<int64_t> NewestFirst(std::vector<int64_t> ids)
    {
        std::ranges::reverse(ids);
        return ids;
    }

    /// Calls back with (success, message, data) and keeps the last answer.
    struct LastAnswer
    {
        // Tells a failure apart from an answer that has not come yet, since Success is false in
        // both.
        bool Done = false;
        bool Success = false;
        std::string Message;
        Json Data;
    };
    // The callback holds a reference to the answer, so the answer has to outlive the request;
    // tests settle before it goes out of scope. Each call replaces the whole record, and nothing
    // of an earlier answer remains.
    SDKMail::SDKMailCallBack Keep(LastAnswer& answer)
    {
        return [&answer](bool success, const std::string& message, const Json& data) {
            answer = {true, success, message, data};
        };
    }

    // Looks up the mail's box first, because mails are loaded by box. Empty when no mail loads,
    // which a comparison with 0 for an unread mail would otherwise hide.
    std::optional<int32_t> FlagsOf(int64_t mailId)
    {
        const int32_t box = MailCacheManager::GetBoxID(mailId);
        const auto mails = MailCacheManager::LoadMails({mailId}, box);
        return mails.empty() ? std::nullopt : std::optional(mails.front()->Base->Flags);
    }

    // The server's side of FlagsOf. -1 means that the server has no such mail, as 0 is a valid
    // value for an unread one.
    int32_t ServerFlags(int64_t mailId)
    {
        for (const sandbox::MailService::Mail& mail : MailServer().Mails(kCharacter)) {
            if (mail.Id == mailId) {
                return mail.Flags;
            }
        }
        return -1;
    }
};

TEST_F(MailServiceTest, FortyMailsSyncIntoTheCacheAndPageInFifteens)
{
    const std::vector<int64_t> delivered = Deliver(40);
    StartMail();

    std::optional<std::vector<BoxInfo>> boxes;
    SDKMail::GetBoxInfo([&](bool success, int, const std::string&, const std::optional<std::vector<BoxInfo>>& infos) {
        EXPECT_TRUE(success);
        boxes = infos;
    });
    // Nothing is settled before this: the box info comes from the cache, and its callback runs
    // within the call. The pages below rely on the same.
    ASSERT_TRUE(boxes);
    EXPECT_THAT(*boxes, ElementsAre(BoxInfo{.BoxId = kSystemBox, .UnReadNum = 40, .TotalNum = 40}));

    std::vector<size_t> pages;
    std::vector<int64_t> listed;
    // 0 asks for the newest mails; later rounds pass the last id they got.
    int64_t start = 0;
    while (true) {
        SDKMailImplement::MailList page;
        SDKMail::GetMailListNew(
            start, 15, kSystemBox,
            [&](bool, const std::string&, const SDKMailImplement::MailList& mails) { page = mails; });
        // The third page has 10 of 15 mails, but the loop still asks a fourth time and ends on the
        // empty page.
        if (!page || page->empty()) {
            break;
        }
        pages.push_back(page->size());
        for (const base::Ptr<MailData>& mail : *page) {
            listed.push_back(mail->MailId());
        }
        // A page begins after the mail that is given as its start. If it included that mail, the
        // id would be listed twice and the comparison with the delivered ids would fail.
        start = listed.back();
    }
    EXPECT_THAT(pages, ElementsAre(15, 15, 10));
    EXPECT_EQ(listed, NewestFirst(delivered));
}

TEST_F(MailServiceTest, ReadMoveAndDeleteSurviveARestartOfTheClient)
{
    const std::vector<int64_t> ids = Deliver(6);
    StartMail();
    LastAnswer read;
    LastAnswer notRead;
    LastAnswer moved;
    LastAnswer deleted;
    SDKMail::ReadMail(std::to_string(ids[0]), Keep(read), true);
    // Asked not to mark it read, the cache must not either.
    SDKMail::ReadMail(std::to_string(ids[1]), Keep(notRead), false);
    // Several ids go in one call as a comma-separated text, here two mails into box 1.
    SDKMail::MoveMail(std::to_string(ids[2]) + "," + std::to_string(ids[3]), "1", Keep(moved), {}, 0);
    // "x" is no id. It is left out and does not fail the call, and the answer below lists just the
    // mail that was deleted.
    SDKMail::DeleteMail("", std::to_string(ids[4]) + ",x", Keep(deleted), true);
    Settle();
    ASSERT_TRUE(read.Success && notRead.Success && moved.Success && deleted.Success) << moved.Message;
    EXPECT_EQ(deleted.Data.Get("id_list"), Json::Array({ids[4]}));

    // Taken after the first sync, so that any brief fetched by the restart shows as a higher
    // count.
    const size_t briefsBefore = RequestCount("/mail/brief");
    RestartMail();

    // All came from the files: nothing was fetched again.
    EXPECT_EQ(RequestCount("/mail/brief"), briefsBefore);
    // Of the six mails, 2 and 3 moved to box 1 and 4 was deleted, which leaves 5, 1 and 0, newest
    // first.
    EXPECT_THAT(CachedBox(kSystemBox), ElementsAre(ids[5], ids[1], ids[0]));
    EXPECT_THAT(CachedBox(1), ElementsAre(ids[3], ids[2]));
    EXPECT_EQ(FlagsOf(ids[0]), 1);
    EXPECT_EQ(FlagsOf(ids[1]), 0);
    // The cache and the server are checked apart, as either could hold a read flag that the other
    // lacks.
    EXPECT_EQ(ServerFlags(ids[0]), 1);
    EXPECT_EQ(ServerFlags(ids[1]), 0);
    EXPECT_EQ(MailCacheManager::GetBoxID(ids[4]), MailCacheManager::BoxIdNotFound);
}

// The server's counterpart of MailCacheManager::GetBoxID. It gives the same value for a mail that
// is not there, so the two results can be compared directly.
int32_t ServerBox(sandbox::MailService& server, int64_t mailId)
{
    for (const sandbox::MailService::Mail& mail : server.Mails(MailTest::kCharacter)) {
        if (mail.Id == mailId) {
            return mail.Box;
        }
    }
    return MailCacheManager::BoxIdNotFound;
}

TEST_F(MailServiceTest, AMoveWithoutAnAnswerIsSettledByAskingTheServerAtTheNextStart)
{
    struct Case
    {
        const char* Name;
        /// Cut: the server moved the mails and the answer broke off; Refuse: the server never saw the request.
        sandbox::HttpFault Fault;
        bool ServerMoves;
    };
    // Each case moves its mails into a box of its own, 1 and then 2. The server keeps the first
    // case's mails, and with a shared box the count at the end of the second would include them.
    int32_t target = 1;
    for (const Case& lost : {Case{"answer cut", sandbox::HttpFault::Cut, true},
                             Case{"request refused", sandbox::HttpFault::Refuse, false}}) {
        SCOPED_TRACE(lost.Name);
        const std::vector<int64_t> ids = Deliver(3);
        StartMail();
        // The fault stays on until it is lifted, so a repeated request would get no answer either.
        Box.Http().SetFault("/mail/move", lost.Fault, sandbox::HttpHost::kAlways);
        LastAnswer moved;
        SDKMail::MoveMail(std::to_string(ids[0]) + "," + std::to_string(ids[1]), std::to_string(target), Keep(moved),
                          {}, 0);
        Settle();
        ASSERT_TRUE(moved.Done);
        EXPECT_FALSE(moved.Success);
        Box.Http().SetFault("/mail/move", sandbox::HttpFault::None);
        // Proves that the fault did what the case says: after a cut the server has the mail in the
        // target box, after a refusal still in the system box.
        ASSERT_EQ(ServerBox(MailServer(), ids[0]), lost.ServerMoves ? target : kSystemBox);
        // Until it asks, the cache keeps what it knew.
        EXPECT_EQ(MailCacheManager::GetBoxID(ids[0]), kSystemBox);

        // The positions looked up below then refer to requests of the restart alone.
        Box.Http().ClearJournal();
        RestartMail();
        const std::vector<std::string> requests = Requests();
        // A request that is not in the list gets the list's size as its position. A missing brief
        // request therefore fails the comparison below instead of slipping through.
        const auto nmid = std::ranges::find(requests, "GET /mail/nmid") - requests.begin();
        const auto brief = std::ranges::find(requests, "GET /mail/brief") - requests.begin();
        // Before the sync, which then sees the server's boxes.
        ASSERT_LT(brief, nmid);
        // Just the two mails in doubt are asked about, not the third, which was never part of the
        // move.
        EXPECT_EQ(Box.Http().Journal("/mail/brief").front().Query.GetOr("nmids"),
                  std::to_string(ids[0]) + "," + std::to_string(ids[1]));
        // Covers both outcomes with one check: the cache follows the server, whether that means
        // the target box or the system box.
        for (const int64_t id : ids) {
            EXPECT_EQ(MailCacheManager::GetBoxID(id), ServerBox(MailServer(), id)) << id;
        }
        EXPECT_TRUE(MailCacheManager::UnsettledMoves().empty());

        // Once settled, a start asks nothing of it again.
        Box.Http().ClearJournal();
        // A second restart shows that the settled state reached the files; a doubt left in them
        // would cause another brief request.
        RestartMail();
        EXPECT_EQ(RequestCount("/mail/brief"), 0u);
        for (const int64_t id : ids) {
            EXPECT_EQ(MailCacheManager::GetBoxID(id), ServerBox(MailServer(), id)) << id;
        }
        EXPECT_EQ(CachedBox(target).size(), lost.ServerMoves ? 2u : 0u);
        // The next case starts the client anew, so this one has to be stopped first.
        StopSdk();
        ++target;
    }
}

TEST_F(MailServiceTest, AMoveWithoutAnAnswerIsSettledAtThePollToo)
{
    const std::vector<int64_t> ids = Deliver(2);
    StartMail();
    // With Cut the server does make the move, so the cache is the side that has to catch up.
    Box.Http().SetFault("/mail/move", sandbox::HttpFault::Cut, sandbox::HttpHost::kAlways);
    LastAnswer moved;
    SDKMail::MoveMail(std::to_string(ids[1]), "3", Keep(moved), {}, 0);
    Settle();
    ASSERT_TRUE(moved.Done && !moved.Success);
    Box.Http().SetFault("/mail/move", sandbox::HttpFault::None);

    // No restart here: the time of one poll interval passes, and the poll settles the move while
    // the client keeps running.
    RunFor(SDKMailImplement::HeartbeatInterval);
    Settle();
    EXPECT_EQ(MailCacheManager::GetBoxID(ids[1]), 3);
    EXPECT_THAT(CachedBox(3), ElementsAre(ids[1]));
    EXPECT_THAT(CachedBox(kSystemBox), ElementsAre(ids[0]));
    // Its content came along to the new box.
    base::Ptr<MailData> content;
    SDKMail::GetMailContent(ids[1], [&](bool, const std::string&, const base::Ptr<MailData>& mail) { content = mail; });
    Settle();
    ASSERT_TRUE(content);
    // The content has to name the new box too, not only the list of the box.
    EXPECT_EQ(content->BoxId(), 3);
}

TEST_F(MailServiceTest, ACharacterWhoseEveryMailWentElsewhereKeepsNoneOfThemOnTheDevice)
{
    const std::vector<int64_t> ids = Deliver(3);
    StartMail();
    ASSERT_EQ(CachedBox(kSystemBox).size(), 3u);
    for (const int64_t id : ids) {
        // The mails vanish at the server without any word to the client, whose cache still lists
        // three.
        MailServer().Lose(kCharacter, id);
    }
    // Leaves the first start's requests out of the two counts below.
    Box.Http().ClearJournal();
    RestartMail();

    // The empty list is asked three times, as ever; the briefs of the cached mails then show them gone.
    EXPECT_EQ(RequestCount("/mail/nmid"), 3u);
    EXPECT_EQ(RequestCount("/mail/brief"), 1u);
    EXPECT_TRUE(CachedBox(kSystemBox).empty());
    EXPECT_TRUE(MailCacheManager::LoadAllBoxMailIDList().empty());

    // A server that answers nothing removes nothing.
    const int64_t kept = Deliver(1).front();
    RestartMail();
    ASSERT_THAT(CachedBox(kSystemBox), ElementsAre(kept));
    // The counterpart of the case above. There the server answered with an empty list and the
    // mails went; here it gives no answer, which says nothing about the mails, so the cached one
    // stays.
    Box.Http().SetFault("/mail/nmid", sandbox::HttpFault::Refuse, sandbox::HttpHost::kAlways);
    RestartMail();
    EXPECT_THAT(CachedBox(kSystemBox), ElementsAre(kept));
}

// Over a log-out the SDK names the next character while the former's poll is on the way, and polls on until the game
// starts the service again for the next: what comes meanwhile goes into no other character's folder, and what the
// former's answer says goes into the former's.
TEST_F(MailServiceTest, APollAnsweredOnceTheNextCharacterSignedInWritesNothingIntoTheNextOnesFolder)
{
    const std::vector<int64_t> ids = Deliver(3);
    StartMail();
    // One mail lost and one delivered give the poll something to remove and something to fetch, so
    // both ways into the cache are tried.
    MailServer().Lose(kCharacter, ids[0]);
    const int64_t fresh = Deliver(1).front();
    constexpr int32_t kNext = kCharacter + 1;
    const std::string ownFolder = MailCacheManager::CachingDataPath() + "/character_" + std::to_string(kCharacter);
    const std::string nextFolder = MailCacheManager::CachingDataPath() + "/character_" + std::to_string(kNext);

    // There is no settling between the poll and the sign-in. The answer has to arrive when the
    // next character is already named.
    Service().PollingOfflineMails();
    SignIn(kNext);
    Settle();
    // The next character's own poll, before its service starts.
    Service().PollingOfflineMails();
    Settle();
    // Brings pending changes of the cache to disk. Without it a write into the wrong folder could
    // still be waiting and go unnoticed.
    MailCacheManager::Flush();

    EXPECT_FALSE(base::Directory::Exists(nextFolder))
        << base::Join(", ", base::Directory::GetFiles(nextFolder, "*", base::Directory::Search::Recursive));
    // Read straight from the file, as the next character is the one signed in by now.
    const auto own = MailCacheManager::ParseBoxMap(base::File::ReadText(ownFolder + "/box_mail_id_list"));
    ASSERT_TRUE(own);
    std::vector<int64_t> listed;
    for (const auto& [box, entries] : own->Boxes) {
        for (const MailCacheManager::BoxMailEntry& entry : entries) {
            listed.push_back(entry.MailId);
        }
    }
    // The new mail is missing here on purpose: it would have had to be fetched after the sign-in,
    // and that is left to the former's next start.
    EXPECT_THAT(listed, ElementsAre(ids[2], ids[1])) << "the loss that the former's poll told is in its own folder";

    // The former's next start fetches what its poll could not.
    RestartMail();
    EXPECT_THAT(CachedBox(kSystemBox), ElementsAre(fresh, ids[2], ids[1]));
}

TEST_F(MailServiceTest, DeletingABoxKeepsTheUnreadMailsAndTheAttachmentsNotYetTaken)
{
    // The four mails cover the four combinations once two are read: plain[0] read, plain[1]
    // unread, gifts[0] read with its attachment still there, gifts[1] unread with one.
    const std::vector<int64_t> plain = Deliver(2);
    const std::vector<int64_t> gifts = Deliver(2, kSystemBox, true);
    StartMail();
    LastAnswer read;
    // Reading a gift does not take its attachment, so gifts[0] is read and still has something to
    // lose.
    SDKMail::ReadMails(std::to_string(plain[0]) + "," + std::to_string(gifts[0]), Keep(read));
    Settle();
    ASSERT_TRUE(read.Success);

    LastAnswer cleared;
    SDKMail::DeleteBoxMail(std::to_string(kSystemBox), true, Keep(cleared));
    Settle();
    ASSERT_TRUE(cleared.Success);

    // Only the read mail without an attachment goes, on both sides.
    EXPECT_THAT(CachedBox(kSystemBox), ElementsAre(gifts[1], gifts[0], plain[1]));
    // Four were delivered and one was deleted. The server has to come to the same result as the
    // cache.
    EXPECT_EQ(MailServer().Mails(kCharacter).size(), 3u);
}

TEST_F(MailServiceTest, AnAttachmentIsCollectedOnceAndTheCacheKeepsThatOverARestart)
{
    const int64_t gift = Deliver(1, kSystemBox, true).front();
    StartMail();
    // The client's chat is logged in so that news from the server can reach the cache between
    // polls.
    LogIn(kCharacter);
    Settle();

    // The first call takes the attachment and the second is turned down, so a gift cannot be paid
    // out twice.
    EXPECT_TRUE(MailServer().CollectAttachment(kCharacter, gift));
    EXPECT_FALSE(MailServer().CollectAttachment(kCharacter, gift));
    // 9 is 1 for read plus 8 for attachment taken. The change is made at the server, so the test
    // waits up to five seconds for the cache to learn of it.
    RunMail([&] { return FlagsOf(gift) == 9; }, 5);

    Client->QuitChat();
    RestartMail();
    EXPECT_EQ(FlagsOf(gift), 9);
    base::Ptr<MailData> content;
    SDKMail::GetMailContent(gift, [&](bool success, const std::string&, const base::Ptr<MailData>& mail) {
        EXPECT_TRUE(success);
        content = mail;
    });
    Settle();
    ASSERT_TRUE(content);
    // The content still describes the attachment after it was taken; the flag is what tells that
    // it is gone.
    EXPECT_EQ(content->Attachment, R"([{"typ":"wood","ID":1,"val":50}])");
    EXPECT_FALSE(MailServer().CollectAttachment(kCharacter, gift));
}

TEST_F(MailServiceTest, AContentThatArrivesAfterItsMailLeftTheCacheDoesNotBringItBack)
{
    const int64_t id = Deliver(1).front();
    StartMail();
    // Stall holds the answer back, which gives the test a moment between request and answer to
    // remove the mail.
    Box.Http().SetFault("/mail/content", sandbox::HttpFault::Stall);
    bool isAnswered = false;
    SDKMail::GetMailContent(id, [&](bool, const std::string&, const base::Ptr<MailData>&) { isAnswered = true; });
    // Without this wait the removal could come before the request was out, and the test would not
    // meet the case it is about.
    PumpUntil([&] { return Box.Http().StalledCount() == 1; });
    // As a delete's answer or a lost-mail notice does, while the content is on the way.
    MailCacheManager::RemoveMail({id});
    // Lifting the fault lets the held request finish.
    Box.Http().SetFault("/mail/content", sandbox::HttpFault::None);
    Settle();
    // The caller still gets an answer, although the mail is gone from the cache.
    ASSERT_TRUE(isAnswered);

    EXPECT_EQ(MailCacheManager::GetBoxID(id), MailCacheManager::BoxIdNotFound);
    // If the late content had been stored, its file might not be written yet; flushing makes the
    // check for the file count.
    MailCacheManager::Flush();
    EXPECT_FALSE(
        base::File::Exists(MailCacheManager::GetMailCachingDataPath("mail_" + std::to_string(id), kSystemBox)));
}

TEST_F(MailServiceTest, AChatAnnouncementBringsANewMailBeforeThePoll)
{
    StartMail();
    LogIn(kCharacter);
    // The chat's log-in polls once; after that only the 30 s timer would.
    RunMail([&] { return RequestCount("/mail/polling") == 1; }, 5);
    Settle();

    const std::vector<int64_t> fresh = Deliver(1);
    MailServer().AnnounceNewMail(kCharacter, fresh);
    RunMail([&] { return !Told.NewMails.empty(); }, 10);

    ASSERT_EQ(Told.NewMails.back().size(), 1u);
    EXPECT_EQ(Told.NewMails.back().front()->MailId(), fresh.front());
    // Still the one poll from the log-in, so the mail came through the announcement.
    EXPECT_EQ(RequestCount("/mail/polling"), 1u);
    EXPECT_THAT(CachedBox(kSystemBox), ElementsAreArray(fresh));
}

TEST_F(MailServiceTest, MailAnnouncedDuringTheFirstSyncIsFetchedAfterIt)
{
    const std::vector<int64_t> old = Deliver(2);
    // The sync's fetch of the briefs waits, so the sync is not over when the announcement comes.
    Box.Http().SetFault("/mail/brief", sandbox::HttpFault::Stall);
    // StartMail would wait for the end of the sync, which the stalled brief keeps from coming, so
    // the service is merely started here.
    InitMail();
    PumpUntil([&] { return Box.Http().StalledCount() == 1; });
    const int64_t fresh = Deliver(1).front();
    AnnounceInChat({fresh});
    // Gives the client time to make the mistake of fetching the announced mail while the sync is
    // still running.
    RunFor(0.5);
    EXPECT_EQ(RequestCount("/mail/brief"), 1u);

    Box.Http().SetFault("/mail/brief", sandbox::HttpFault::None);
    RunMail([&] { return !Told.NewMails.empty(); }, 5);
    // Listeners hear of the announced mail alone; the two that the first sync brought are not
    // reported as new.
    ASSERT_EQ(Told.NewMails.size(), 1u);
    ASSERT_EQ(Told.NewMails.front().size(), 1u);
    EXPECT_EQ(Told.NewMails.front().front()->MailId(), fresh);
    const std::vector<sandbox::Request> briefs = Box.Http().Journal("/mail/brief");
    ASSERT_EQ(briefs.size(), 2u);
    // The announced id was not added to the sync's own request but went out in a second one.
    EXPECT_EQ(briefs[0].Query.GetOr("nmids"), std::to_string(old[0]) + "," + std::to_string(old[1]));
    EXPECT_EQ(briefs[1].Query.GetOr("nmids"), std::to_string(fresh));
}

TEST_F(MailServiceTest, AnAnnouncementDuringAFetchWaitsAndFetchesOnlyWhatTheFirstDidNotBring)
{
    StartMail();
    const std::vector<int64_t> ids = Deliver(2);
    Box.Http().SetFault("/mail/brief", sandbox::HttpFault::Stall);
    // This fetch is held, so the next announcement arrives while it is still under way.
    AnnounceInChat({ids[0]});
    PumpUntil([&] { return Box.Http().StalledCount() == 1; });
    // Names the first mail again. It is not in the cache yet, but by the time the second fetch
    // goes out it is, so that one asks for ids[1] alone.
    AnnounceInChat({ids[0], ids[1]});
    Box.Http().SetFault("/mail/brief", sandbox::HttpFault::None);
    RunMail([&] { return Told.NewMails.size() == 2; }, 5);

    std::vector<std::string> asked;
    for (const sandbox::Request& request : Box.Http().Journal("/mail/brief")) {
        asked.push_back(request.Query.GetOr("nmids"));
    }
    EXPECT_THAT(asked, ElementsAre(std::to_string(ids[0]), std::to_string(ids[1])));
    // An announcement of what the cache holds fetches nothing and tells nothing.
    AnnounceInChat({ids[1]});
    // Long enough for a fetch to show itself, if the announcement had caused one.
    RunFor(1.5);
    Settle();
    EXPECT_EQ(Told.NewMails.size(), 2u);
    EXPECT_EQ(RequestCount("/mail/brief"), 2u);
}

TEST_F(MailServiceTest, TheMailGroupsRoomsAreEnteredAndAGroupsMailIsCopiedOnce)
{
    const std::string room = RoomJid("mailgroup1");
    // Set before the start, so the client learns this room from its group list, while the second
    // one below comes by announcement.
    MailServer().SetGroups(kCharacter, {room});
    StartMail();
    LogIn(kCharacter);
    // An attempt that failed does not count; the room has to be entered with success.
    const auto entered = [&](const std::string& jid) {
        return std::ranges::any_of(Events->Entered,
                                   [&](const ChatEvents::Room& one) { return one.Id == jid && one.Success; });
    };
    RunMail([&] { return entered(room); }, 5);
    const std::string joined = RoomJid("mailgroup2");
    MailServer().AnnounceGroupJoin(kCharacter, joined);
    RunMail([&] { return entered(joined); }, 5);
    EXPECT_THAT(Service().GroupList().List, ElementsAre(room, joined));

    MailServer().DeliverToGroup(55, 1, {.Subject = "alliance news"}, {kCharacter});
    // The client answers a group's mail by asking the server for a copy into the character's own
    // box, and names the group's mail by its id, 55.
    RunMail([&] { return RequestCount("/mail/copy") == 1; }, 5);
    EXPECT_EQ(Box.Http().Journal("/mail/copy").front().Param("from_actual_id"), "55");
    // The copy reaches the box through the next poll.
    RunFor(SDKMailImplement::HeartbeatInterval);
    // The poll is followed by a fetch of the brief, so one settling may not be enough; five rounds
    // bound the wait if nothing comes.
    for (int i = 0; i < 5 && Told.NewMails.empty(); ++i) {
        Settle();
    }
    ASSERT_EQ(Told.NewMails.size(), 1u);
    EXPECT_EQ(Told.NewMails.front().at(0)->Base->Head->Subject, "alliance news");

    // A second mail from the same source must lead to a copy of its own, not be taken for the
    // first.
    MailServer().DeliverToGroup(55, 1, {.Subject = "more news"}, {kCharacter});
    RunMail([&] { return RequestCount("/mail/copy") == 2; }, 5);
    RunFor(SDKMailImplement::HeartbeatInterval);
    for (int i = 0; i < 5 && Told.NewMails.size() < 2; ++i) {
        Settle();
    }
    ASSERT_EQ(Told.NewMails.size(), 2u);
    EXPECT_EQ(Told.NewMails.back().at(0)->Base->Head->Subject, "more news");
    // Two group mails and two copies: neither was copied twice.
    EXPECT_EQ(MailServer().Mails(kCharacter).size(), 2u);
}

TEST_F(MailServiceTest, ThePollFetchesNewMailsAndDropsTheLostOnes)
{
    const int64_t old = Deliver(1).front();
    StartMail();
    const std::vector<int64_t> fresh = Deliver(2);
    // The loss and the new mails fall into the same poll, whose answer has to bring both.
    MailServer().Lose(kCharacter, old);

    RunFor(SDKMailImplement::HeartbeatInterval);
    // New mails and deletions are told separately, so the loop goes on until both have come or
    // five rounds are over.
    for (int i = 0; i < 5 && (Told.NewMails.empty() || Told.Deleted.empty()); ++i) {
        Settle();
    }

    EXPECT_EQ(Told.NewMails.back().size(), 2u);
    EXPECT_EQ(Told.Deleted.back(), std::vector<int64_t>{old});
    EXPECT_EQ(CachedBox(kSystemBox), NewestFirst(fresh));
    // The poll tells the server the latest mail the client knows.
    EXPECT_NE(Box.Http().Journal("/mail/polling").back().Query.GetOr("latest_nmid"), "");
}

TEST_F(MailServiceTest, ABriefAnswerWithoutItsListIsAFailedAttemptAndRemovesNothing)
{
    const std::vector<int64_t> ids = Deliver(3);
    StartMail();
    const size_t before = RequestCount("/mail/brief");
    // Three bad answers, as many as the attempts expected below, so that no attempt gets a good
    // one.
    Box.Http().SetFault("/mail/brief", sandbox::HttpFault::Garbage, 3);

    // Stays empty if the callback is not called, which would fail the comparison with false as
    // well.
    std::optional<bool> result;
    Service().GetMailBrief(
        ids, [&](bool success, const std::string&, const SDKMailImplement::MailList&) { result = success; }, 0,
        std::nullopt, false);
    Settle();

    EXPECT_EQ(result, false);
    EXPECT_EQ(RequestCount("/mail/brief"), before + 3);
    // An answer that does not read must not be taken for one that lists no mails, which would drop
    // the three from the cache.
    EXPECT_THAT(CachedBox(kSystemBox), ElementsAreArray(NewestFirst(ids)));
}

TEST_F(MailServiceTest, TheStatusSyncAsksForEachUnreadMailOnceInBatchesOfTheLimit)
{
    const std::vector<int64_t> gifts = Deliver(5, kSystemBox, true);
    // This first start puts the five gifts into the cache as unread, before the server changes
    // them.
    StartMail();
    // Taken while the client was away; only the status sync at its next start can tell it.
    for (const int64_t gift : gifts) {
        ASSERT_TRUE(MailServer().CollectAttachment(kCharacter, gift));
    }
    RestartSdk();
    // Set between the restart of the SDK and the start of the mail service, so that the status
    // sync already works with batches of two.
    Service().MailBriefPullLimit = 2;
    Box.Http().ClearJournal();
    StartMail();

    std::vector<std::string> batches;
    for (const sandbox::Request& request : Box.Http().Journal("/mail/status")) {
        batches.push_back(request.Query.GetOr("nmids"));
    }
    // Five mails at two a request make batches of 2, 2 and 1, newest first, and no id is asked for
    // twice.
    EXPECT_THAT(batches,
                ElementsAre(std::to_string(gifts[4]) + "," + std::to_string(gifts[3]),
                            std::to_string(gifts[2]) + "," + std::to_string(gifts[1]), std::to_string(gifts[0])));
    for (const int64_t gift : gifts) {
        EXPECT_EQ(FlagsOf(gift), 9) << gift;
    }
}

TEST_F(MailServiceTest, DeletesGoInBatchesOfTheLimitAndStopAtAFailedOne)
{
    StartMail();
    std::vector<int64_t> ids(250);
    // Ids 1000 to 1249. No mail was delivered, and the deletes succeed all the same, so just the
    // batching is under test.
    std::iota(ids.begin(), ids.end(), 1000);
    LastAnswer answer;
    SDKMail::DeleteMails("", ids, {}, Keep(answer), true);
    Settle();
    std::vector<size_t> batches;
    for (const sandbox::Request& request : Box.Http().Journal("/mail")) {
        // The number of ids in a request, counted from its comma-separated list.
        batches.push_back(base::Split(request.Query.GetOr("nmid_list"), ',').size());
    }
    EXPECT_THAT(batches, ElementsAre(100, 100, 50));
    EXPECT_TRUE(answer.Success);

    Box.Http().ClearJournal();
    Box.Http().SetFault("/mail", sandbox::HttpFault::Refuse);
    SDKMail::DeleteMails("", ids, {}, Keep(answer), true);
    Settle();
    // The answer still held the success of the first round, so false also proves that the second
    // callback ran.
    EXPECT_FALSE(answer.Success);
    // The first batch failed, so the other two were not sent, nor was the first repeated.
    EXPECT_EQ(RequestCount("/mail"), 1u);
}

TEST_F(MailServiceTest, TheOldMechanismsCallsAreRefusedInTheNewOne)
{
    StartMail();
    // Announces the error message that the refused calls below bring, ahead of the calls.
    ExpectError("邮件新机制不支持外部调用");
    for (const auto& call : std::vector<std::function<void(const SDKMail::SDKMailCallBack&)>>{
             [](const SDKMail::SDKMailCallBack& callBack) { SDKMail::RefreshMailNumber(callBack); },
             [](const SDKMail::SDKMailCallBack& callBack) {
                 SDKMail::GetMailList("0", "", false, "15", "4", callBack, true);
             },
             [](const SDKMail::SDKMailCallBack& callBack) { SDKMail::GetMailBoxGroupList(callBack); },
             [](const SDKMail::SDKMailCallBack& callBack) { SDKMail::HeartBeat(callBack); }}) {
        LastAnswer answer;
        call(Keep(answer));
        // No settling before this: the refusal comes within the call, without a request to wait
        // for.
        EXPECT_TRUE(answer.Done);
        EXPECT_FALSE(answer.Success);
        EXPECT_THAT(answer.Message, testing::HasSubstr("isNewClient"));
    }
}

} // namespace
} // namespace test

namespace test {
namespace {

TEST(MailServer, BoxesAndTakenAttachmentsSurviveARestartOfTheServer)
{
    const base::TemporaryFolder folder;
    const sandbox::SandboxOptions options{.DataFolder = base::Path::Combine(folder.Root(), "servers")};
    int64_t gift = 0;
    {
        // The first server lives in a block of its own, so it is gone before the second one opens
        // the same folder.
        sandbox::Sandbox box(options);
        auto& mail = box.Get<sandbox::MailService>();
        gift = mail.Deliver(7, {.Subject = "gift", .Attachment = "wood"});
        mail.Deliver(7, {.Box = 2, .Subject = "note"});
        ASSERT_TRUE(mail.CollectAttachment(7, gift));
    }
    sandbox::Sandbox box(options);
    auto& mail = box.Get<sandbox::MailService>();
    const std::vector<sandbox::MailService::Mail> mails = mail.Mails(7);
    ASSERT_EQ(mails.size(), 2u);
    // Read and attachment taken, 1 and 8, have come back from the folder.
    EXPECT_EQ(mails[0].Flags, 9);
    EXPECT_EQ(mails[1].Box, 2);
    EXPECT_FALSE(mail.CollectAttachment(7, gift));
    // New ids go on from the stored ones. If they began again, a new mail could share its id with
    // an old one.
    EXPECT_GT(mail.Deliver(7, {}), mails[1].Id);
}

// However the mail server answers badly, a start ends its sync, a read ends in a failure, and the cache keeps its mails
// and their read flags.
TEST_F(MailServiceTest, AMailServerThatAnswersBadlyEndsEachCallAndTheCacheLosesNothing)
{
    const std::vector<int64_t> ids = Deliver(2);
    StartMail();
    // Both mails have to be cached and unread before the faults begin, as this is the state that
    // every round must leave unchanged.
    ASSERT_THAT(CachedBox(kSystemBox), ElementsAre(ids[1], ids[0]));
    // A list of ids that does not read is an error of the sync, which the next start tries again.
    ExpectError("Exception get mail id list");
    std::vector<sandbox::HttpFault> faults = {sandbox::HttpFault::Refuse, sandbox::HttpFault::Garbage,
                                              sandbox::HttpFault::Truncated, sandbox::HttpFault::Cut,
                                              sandbox::HttpFault::HugeLength};
    faults.insert(faults.end(), std::begin(sandbox::kUnexpectedAnswers), std::end(sandbox::kUnexpectedAnswers));
    for (const sandbox::HttpFault fault : faults) {
        // Covers the paths under /mail/ and holds through the restart, so the sync and the read
        // both meet the fault.
        Box.Http().SetFault("/mail/*", fault, sandbox::HttpHost::kAlways);
        RestartMail();
        LastAnswer read;
        SDKMail::ReadMails(std::to_string(ids[0]), Keep(read));
        Settle();
        // Checked apart from the failure: a call that never ends would also leave Success false.
        EXPECT_TRUE(read.Done) << static_cast<int>(fault);
        EXPECT_FALSE(read.Success) << static_cast<int>(fault);
        EXPECT_THAT(CachedBox(kSystemBox), ElementsAre(ids[1], ids[0])) << static_cast<int>(fault);
        // The second mail is not read in this test, so equal flags mean that the failed read did
        // not mark the first one.
        EXPECT_EQ(FlagsOf(ids[0]), FlagsOf(ids[1])) << static_cast<int>(fault);
    }
    Box.Http().ClearFaults();
}

} // namespace
} // namespace test
