/*
 * Sends files and texts to the sandbox services as a logged-in character and checks what comes
 * back. The results arrive through callbacks that fill local variables, so a test sends, lets the
 * requests settle and reads the variables after that. Failures are brought about by a small size
 * limit or an HTTP fault, and they must reach the caller as a failure, not as a result.
 */
#include "base/text/Strings.h"
#include "core/localization/LocalizationMgr.h"
#include "online/files/FileServerUtility.h"
#include "online/translate/TranslateManager.h"
#include "online/translate/TranslateRequest.h"
#include "sandbox/files/FileService.h"
#include "sandbox/http/HttpHost.h"
#include "support/sdk/CharacterTest.h"

#include <optional>

namespace QEL {
namespace {

class GameFiles : public test::CharacterTest
{
protected:
    GameFiles() { LogIn(); }
};

TEST_F(GameFiles, DataUploadedByTheGameDownloadsAsTheSameBytes)
{
    Bytes data(5000);
    for (size_t i = 0; i < data.size(); ++i) {
        // The bytes run from 255 down to 0 and start again, 19 full rounds and 136 bytes more.
        // Every byte value occurs, zero included, so a transfer that treats the data as text would
        // show.
        data[i] = static_cast<uint8_t>(255 - i % 256);
    }
    std::optional<std::string> url;
    std::optional<std::string> failure;
    FileServerUtility::I().UploadData(
        data, [&](const std::string& got) { url = got; }, [&](const std::string& why) { failure = why; }, {},
        "image/png", "ignored.png", "screenshots");
    SettleRequests();
    ASSERT_TRUE(url) << failure.value_or("no answer");
    EXPECT_TRUE(Contains(*url, "/screenshots/")) << *url;
    // The form carries image.png, not the file name given to UploadData.
    EXPECT_EQ(Box.Http().Journal("/upload/new").back().FileNames.GetOr("file"), "image.png");

    std::optional<Bytes> downloaded;
    FileServerUtility::I().DownloadData(
        *url, [&](const Bytes& got) { downloaded = got; }, [&](const std::string& why) { failure = why; }, {});
    SettleRequests();
    EXPECT_EQ(downloaded, data);

    // A refusal and an answer without an address are both failures.
    Box.Get<sandbox::FileService>().SetSizeLimit(10);
    // Cleared because the address of the first upload would otherwise look like a success of this
    // one. The 5000 bytes are now far over the limit of 10.
    url.reset();
    FileServerUtility::I().UploadData(
        data, [&](const std::string& got) { url = got; }, [&](const std::string& why) { failure = why; }, {}, "", "",
        std::nullopt);
    SettleRequests();
    EXPECT_FALSE(url);
    EXPECT_EQ(failure, "Payload Too Large");
    // Only the address under "en" is taken: the one under "cn" gives nothing even with code 200,
    // while the second body does without a code.
    EXPECT_EQ(FileServerUtility::UploadedUrl(R"({"code": 200, "result": {"cn": {"visit_url": "http://a"}}})"),
              std::nullopt);
    EXPECT_EQ(FileServerUtility::UploadedUrl(R"({"result": {"en": {"visit_url": "http://a"}}})"), "http://a");
}

TEST_F(GameFiles, ATextIsTranslatedIntoEveryOfferedLanguage)
{
    std::optional<std::vector<ZUB::TranslationResponseItem>> items;
    TranslateManager::Request("storm ahead",
                              [&](bool, const std::vector<ZUB::TranslationResponseItem>& got) { items = got; });
    SettleRequests();
    ASSERT_TRUE(items);
    EXPECT_EQ(items->size(), LocalizationMgr::TranslateList().size());
    std::map<std::string, std::string> texts;
    // Keyed by language, so the checks below do not depend on the order of the items. A language
    // that is missing reads as an empty text and fails its comparison.
    for (const ZUB::TranslationResponseItem& item : *items) {
        EXPECT_TRUE(item.suceeded) << item.destinationLanguage;
        texts[item.destinationLanguage] = item.destinationText;
    }
    EXPECT_EQ(texts["de"], "Sturm voraus");
    EXPECT_EQ(texts["es"], "tormenta adelante");
    // A text translated only in part is passed on as it came.
    EXPECT_EQ(texts["zh-CN"], "风暴 ahead");
}

// A page, an empty answer, a JSON of another shape, a loop of redirects or a server's error in place of the
// translation: the request fails once, with no text taken for a translation.
TEST_F(GameFiles, AnAnswerOfAnotherKindIsAFailedTranslation)
{
    test::AllowError("");
    for (const sandbox::HttpFault fault : sandbox::kUnexpectedAnswers) {
        Box.Http().SetFault("/translate", fault);
        // A list, not a single value, so that a callback called twice for one request is noticed.
        std::vector<std::pair<bool, std::string>> answers;
        const Ptr<TranslateRequest> request = New<TranslateRequest>("hello", "fr");
        request->Send([&](bool succeeded, const std::string& text) { answers.emplace_back(succeeded, text); });
        SettleRequests();
        ASSERT_EQ(answers.size(), 1U) << static_cast<int>(fault);
        EXPECT_FALSE(answers[0].first) << static_cast<int>(fault) << " " << answers[0].second;
        Box.Http().ClearFaults();
    }
}

TEST_F(GameFiles, ATranslationThatComesAfterItsTimeOutIsIgnored)
{
    std::vector<std::pair<bool, std::string>> answers;
    const auto keep = [&](bool succeeded, const std::string& text) { answers.emplace_back(succeeded, text); };
    const Ptr<TranslateRequest> quick = New<TranslateRequest>("hello", "fr");
    quick->Send(keep);
    SettleRequests();
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0], std::pair(true, std::string("bonjour")));

    // The stalled server holds back its answer, which leaves the time-out of 2 as the only thing
    // that can end this request.
    Box.Http().SetFault("/translate", sandbox::HttpFault::Stall);
    const Ptr<TranslateRequest> slow = New<TranslateRequest>("hello", "de", 2);
    slow->Send(keep);
    // Waits until the request has reached the server, so that the steps below run while it is
    // really pending there.
    PumpUntil([&] { return Box.Http().StalledCount() == 1; });
    // Up to three steps of 1 carry the clock past the time-out of 2, and the loop ends early once
    // the second answer is in.
    for (int i = 0; i < 3 && answers.size() < 2; ++i) {
        Step(1);
    }
    ASSERT_EQ(answers.size(), 2U);
    EXPECT_EQ(answers[1], std::pair(false, std::string()));
    // Lifting the fault after the time-out gives a late answer its chance. The request has already
    // reported its failure, so the count must stay at 2.
    Box.Http().ClearFaults();
    SettleRequests();
    EXPECT_EQ(answers.size(), 2U);
}

} // namespace
} // namespace QEL
