/*
 * Runs the SDK's mail service against the sandbox's mail server and keeps what it calls back in
 * `Told`. StartMail signs the character in, starts the service and runs frames until a sync
 * completes; a test then delivers mails, fires the notice of them and reads the cache back.
 * RunMail waits for a condition, while Settle writes the cache out and drains the requests.
 */
#include "support/sdk/MailTest.h"

#include "sandbox/accounts/AccountService.h"
#include "sdk/mail/MailCacheManager.h"
#include "sdk/util/GlobalUtil.h"
#include "support/base/BlockUntil.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace test {

using namespace ZUB;

void MailTest::SetUp()
{
    ChatTest::SetUp();
}

void MailTest::TearDown()
{
    // The callbacks given to Init hold `this`, so the service ends while the fixture is still
    // whole. A test that never started it skips this.
    if (Service().IsInit()) {
        SDKMail::Deinit();
    }
    ChatTest::TearDown();
}

void MailTest::SignIn(int32_t character)
{
    // The token is a process-wide value, which SdkTest.cpp puts back after each test.
    GlobalUtil::sCharacterJwtToken = Box.Get<sandbox::AccountService>().GrantCharacterToken(character);
    Hub().CharacterInfo.CharacterId = std::to_string(character);
}

void MailTest::InitMail()
{
    if (!Hub().isInit) {
        StartSdk();
    }
    // Signs in as `kCharacter` in every case, so another character chosen before this call is
    // replaced.
    SignIn();
    SDKMail::Init(
        SDKCore::ClientId(), nullptr, {}, true,
        [this](bool, const std::string&, const SDKMailImplement::MailList& mails) {
            // A call without a list is kept as an empty one, so that `NewMails` has one entry for
            // each call.
            Told.NewMails.push_back(mails.value_or(std::vector<base::Ptr<MailData>>()));
        },
        [this] { ++Told.SyncCompletes; },
        [this](bool, int, const std::string&, const SDKMailImplement::MailIds& ids) { Told.Deleted.push_back(ids); });
}

void MailTest::StartMail()
{
    // `Told` lives on through RestartMail, so the wait is for one sync more than before: after a
    // first sync, 1, it ends at 2. The count is read ahead of InitMail, so a sync that completes
    // within it counts too.
    const int before = Told.SyncCompletes;
    InitMail();
    RunMail([&] { return Told.SyncCompletes > before; }, 5);
    Settle();
}

void MailTest::AnnounceInChat(const std::vector<int64_t>& mailIds)
{
    const base::Ptr<Chat::Payload> payload = base::New<Chat::Payload>();
    payload->payloadTypeInEnum = Chat::PayloadType::MailType;
    payload->mailAnnouncePayloadValue = base::New<Chat::MailAnnouncePayloadValue>();
    payload->mailAnnouncePayloadValue->message_type = Chat::MailAnnounceMessageType::MESSAGE_TYPE_MAIL_NEW_MAIL_TO_USER;
    std::vector<LostMail> mails;
    for (const int64_t id : mailIds) {
        // Each id is announced in `kSystemBox`, whichever box it was delivered to.
        mails.push_back({.nmid = id, .box_id = kSystemBox});
    }
    payload->mailAnnouncePayloadValue->new_mails = mails;
    Hub().FireEvent(V3EventType::RefreshMail, {payload});
}

void MailTest::RestartMail()
{
    RestartSdk();
    StartMail();
}

void MailTest::Settle()
{
    // A move leaves once its record is on the disk.
    ZUB::MailCacheManager::Flush();
    // SettleRequests steps frames of no time, so work that waits for game time moves on only in
    // the 0.2 seconds between; the second call sees to the requests which that work sends.
    SettleRequests();
    RunFor(0.2);
    SettleRequests();
}

void MailTest::RunMail(const std::function<bool()>& condition, double limit)
{
    // Game time goes no faster than the machine's, so that what comes over the chat's socket meets the frames that
    // it would meet in a game; it stops at the limit.
    const HangDeadline deadline;
    auto last = std::chrono::steady_clock::now();
    double passed = 0;
    while (!condition()) {
        const auto now = std::chrono::steady_clock::now();
        if (deadline.HasPassed()) {
            throw std::runtime_error("the mail service did not get there in time");
        }
        if (Client) {
            Client->Update();
        }
        if (EachFrame) {
            EachFrame();
        }
        SettleRequests();
        // Measured from the top of the last round, so it takes in that round's requests and its
        // sleep.
        const double real = std::chrono::duration<double>(now - last).count();
        const float frame = passed < limit ? static_cast<float>(std::min<double>(kFrame, real)) : 0.0f;
        last = now;
        Step(frame);
        passed += frame;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::vector<int64_t> MailTest::Deliver(int count, int32_t box, bool withAttachment)
{
    std::vector<int64_t> ids;
    for (int i = 0; i < count; ++i) {
        ids.push_back(MailServer().Deliver(
            kCharacter,
            {.Box = box,
             .Subject = "mail " + std::to_string(i),
             .Brief =
                 R"({"headline":{"args":[],"fallbackText":"News"},"subhead":{"args":[],"fallbackText":""},"mailCfgID":1,"icon":{"iconType":2,"cfgID":1}})",
             .Body = R"({"items":[]})",
             .Attachment = withAttachment ? R"([{"typ":"wood","ID":1,"val":50}])" : ""}));
    }
    return ids;
}

std::vector<int64_t> MailTest::CachedBox(int32_t box, int32_t page)
{
    std::vector<int64_t> ids;
    int64_t start = 0;
    while (true) {
        // The last id of a page is where the next one starts, and only an empty or failed load
        // ends the loop. With 20 mails and a page of 15 it loads 15, then 5, then none.
        const auto mails = MailCacheManager::LoadMails(box, start, page);
        if (!mails || mails->empty()) {
            return ids;
        }
        for (const base::Ptr<MailData>& mail : *mails) {
            ids.push_back(mail->MailId());
        }
        start = ids.back();
    }
}

size_t MailTest::RequestCount(const std::string& path) const
{
    return Box.Http().Journal(path).size();
}

} // namespace test
