/*
 * Feeds one mail box cache by hand with box counts and pages of mail heads, and checks what it
 * queues, keeps and merges. The fixture sets the cache up for the system box and destroys it after
 * each test. Counts come in through the box notice and turn into queued requests, which leave the
 * queue when a test calls SendRequest. Pages come in through the head list notice, whether or not
 * a request asked for them, and end up in the list of local mails.
 */
#include "script/mail/LMail.h"
#include "script/mail/MailBoxCacheController.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/mail/MailData.h"
#include "support/core/CoreTest.h"

namespace test {
namespace {

using namespace ZUB::SDK::Mail;
using ZUB::BoxInfo;
using Start = MailBoxCacheController::MailStartID;

class MailBoxCacheTest : public CoreTest
{
protected:
    MailBoxCacheTest() { Cache->Init(MailBoxType::MailBoxTypeSystem, 15, 15); }

    void TearDown() override
    {
        Cache->Destroy();
        // The flag sits on a shared object and outlasts the test. Left up, it would make equal
        // counts queue a request in the next one.
        LMail::I().IsNewMail = false;
        CoreTest::TearDown();
    }

    void Counts(int32_t box, int32_t total, int32_t unread)
    {
        Cache->OnMailBoxesNtf({std::vector<BoxInfo>{{.BoxId = box, .UnReadNum = unread, .TotalNum = total}}});
    }

    // Pairs each request's size with its start id in queue order, so that a whole queue compares
    // in one expectation.
    std::vector<std::pair<int32_t, int64_t>> Queued() const
    {
        std::vector<std::pair<int32_t, int64_t>> requests;
        for (const auto& request : Cache->Requests()) {
            requests.emplace_back(request.num, request.startID);
        }
        return requests;
    }

    // The creation time is left as an empty object gives it, so the records of the sorting test
    // differ in their ids alone.
    static base::Ptr<ZUB::MailData> Record(int64_t id, int32_t box, int32_t flags = 0)
    {
        base::Ptr<ZUB::MailData> mail = base::New<ZUB::MailData>(base::Json::Object());
        mail->Base->MailId = id;
        mail->Base->BoxId = box;
        mail->Base->Flags = flags;
        return mail;
    }

    // The handler is awaited, so the cache has taken the page before the next check. The box id is
    // text here and a number in Counts.
    void Page(MailBoxCacheController& cache, const std::string& box, std::vector<base::Ptr<ZUB::MailData>> mails)
    {
        Await(cache.OnMailHeadListNtf({box, std::move(mails)}));
    }

    base::Ptr<MailBoxCacheController> Cache = base::New<MailBoxCacheController>();
};

TEST_F(MailBoxCacheTest, CountsQueueTheRequestsForWhatIsMissing)
{
    Counts(4, 0, 0);
    EXPECT_TRUE(Queued().empty());
    // With no mail held, all 40 are missing: 15 + 15 + 10. The first request starts at the newest
    // mail and the others go on from where the one before ended.
    Counts(4, 40, 40);
    EXPECT_EQ(Queued(), (std::vector<std::pair<int32_t, int64_t>>{{15, int64_t(Start::LatestMail)},
                                                                  {15, int64_t(Start::LastRequestLatestMail)},
                                                                  {10, int64_t(Start::LastRequestLatestMail)}}));
    EXPECT_EQ(Cache->NumUnreadMail(), 40);
    // A changed total, even a lower one, ends the queue with a request for one newest mail. The
    // same counts again add nothing, unless IsNewMail is up.
    Counts(4, 39, 39);
    EXPECT_EQ(Queued().back(), (std::pair<int32_t, int64_t>{1, int64_t(Start::LatestMail)}));
    const size_t queued = Queued().size();
    Counts(4, 39, 39);
    EXPECT_EQ(Queued().size(), queued);
    LMail::I().IsNewMail = true;
    Counts(4, 39, 39);
    EXPECT_EQ(Queued().size(), queued + 1);

    // After counts for box 2 both figures read 0: neither its 5 nor the 39 given for box 4 just
    // before.
    Counts(2, 5, 5);
    EXPECT_EQ(Cache->Data().stat.total, 0);
    EXPECT_EQ(Cache->Data().stat.unread, 0);

    const base::Ptr<MailBoxCacheController> sent = base::New<MailBoxCacheController>();
    sent->Init(MailBoxType::MailBoxTypeSent, 15, 15);
    // A sent box reports no unread mail, though the notice says 4.
    sent->OnMailBoxesNtf({std::vector<BoxInfo>{{.BoxId = 3, .UnReadNum = 4, .TotalNum = 4}}});
    EXPECT_EQ(sent->NumUnreadMail(), 0);
    sent->Destroy();
}

TEST_F(MailBoxCacheTest, ARequestInFlightWaitsTenTicksForItsPage)
{
    AllowError("mail: error,");
    // 30 mails make two requests of 15. The first call sends one, the next ten leave the other
    // waiting, and the eleventh gives up on the page and takes it.
    Counts(4, 30, 30);
    Cache->SendRequest();
    ASSERT_TRUE(Cache->CurrentRequest());
    EXPECT_EQ(Cache->CurrentRequest()->startID, 0);
    for (int tick = 1; tick <= 10; ++tick) {
        Cache->SendRequest();
        EXPECT_EQ(Cache->Requests().size(), 1u) << tick;
    }
    Cache->SendRequest();
    EXPECT_TRUE(Cache->Requests().empty());
}

TEST_F(MailBoxCacheTest, APageIsSortedNewestFirstAndReplacesWhatItHas)
{
    // A page for another box is dropped whole.
    Page(*Cache, "5", {Record(1, 5)});
    EXPECT_EQ(Cache->NumLocalMail(), 0);
    Page(*Cache, "4", {Record(9, 4), Record(12, 4), Record(10, 4)});
    EXPECT_EQ(Cache->LocalMailIDs(), (std::vector<int64_t>{12, 10, 9}));
    // The oldest id of the page, 9, is where a request for older mails goes on.
    EXPECT_EQ(Cache->LastRequestLatestMailID(), 9);
    // A known id replaces its entry, so the count stays 3 while the flags change.
    Page(*Cache, "4", {Record(12, 4, 1)});
    EXPECT_EQ(Cache->NumLocalMail(), 3);
    EXPECT_EQ(Cache->GetZUBMailStructWithMailId(12)->mailBase->flags, 1);
    Cache->RemoveMails({12, 9});
    EXPECT_EQ(Cache->LocalMailIDs(), std::vector<int64_t>{10});

    const base::Ptr<MailBoxCacheController> collect = base::New<MailBoxCacheController>();
    collect->Init(MailBoxType::MailBoxTypeCollect, 15, 15);
    // In the collect box a mail counts as read whatever flags it came with: 0 and -1 both become
    // 1.
    Page(*collect, "1", {Record(3, 1, 0), Record(4, 1, -1)});
    EXPECT_EQ(collect->GetZUBMailStructWithMailId(3)->mailBase->flags, 1);
    EXPECT_EQ(collect->GetZUBMailStructWithMailId(4)->mailBase->flags, 1);
    collect->Destroy();
}

TEST_F(MailBoxCacheTest, MailsOfAGatheredKindMergeTheirItemsByAge)
{
    constexpr int32_t kind = 17111301;
    Cache->GatherKind(kind);
    const auto record = [](int64_t id, int64_t created, const std::string& item) {
        base::Ptr<ZUB::MailData> mail = Record(id, 4);
        mail->Base->CreateTime = static_cast<double>(created);
        // The number in this text must match the gathered kind, or the mails would stay separate
        // entries.
        mail->Brief = R"({"headline":{},"subhead":{},"mailCfgID":17111301,"icon":{}})";
        mail->Body = R"({"items":[")" + item + R"(1",")" + item + R"(2"]})";
        return mail;
    };
    Page(*Cache, "4", {record(5, 50, "a")});
    Page(*Cache, "4", {record(3, 30, "b")});
    Page(*Cache, "4", {record(3, 30, "b")});
    Page(*Cache, "4", {record(8, 80, "c")});

    ASSERT_EQ(Cache->NumLocalMail(), 1);
    const base::Ptr<ZUBMailStruct> gathered = Cache->GetZUBMailStructList().front();
    // Mail 5 starts the list with a1, a2. The older mail 3 goes behind it in reverse, b2, b1, and
    // its second arrival adds nothing. The newer mail 8 goes in front, also reversed, and gives
    // the entry its time of 80.
    EXPECT_EQ(base::Json::Parse(*gathered->originBody).Get("items"),
              base::Json::Array({"c2", "c1", "a1", "a2", "b2", "b1"}));
    EXPECT_EQ(gathered->mailBase->createTime, 80);
    EXPECT_TRUE(gathered->IsSpecialGatherMailData());
}

} // namespace
} // namespace test
