#include "base/json/Json.h"
#include "sandbox/http/HttpHost.h"
#include "sdk/request/SDKCore.h"
#include "sdk/translate/SDKTranslate.h"
#include "sdk/translate/TranslationManager.h"
#include "sdk/util/GlobalUtil.h"
#include "support/sdk/CharacterTest.h"

#include <memory>
#include <optional>

namespace ZUB {
namespace {

struct Answer
{
    bool Requested = false;
    std::vector<TranslationResponseItem> Items;
};

class Translation : public test::CharacterTest
{
protected:
    Translation() { LogIn(); }

    std::optional<Answer> Translate(TranslationRequest request, bool settle = true)
    {
        std::optional<Answer> answer;
        TranslationManager::Instance().Request(request,
                                               [&](bool requested, const std::vector<TranslationResponseItem>& items) {
                                                   answer = Answer{requested, items};
                                               });
        if (settle) {
            SettleRequests();
        }
        return answer;
    }

    /// Replaces the service with one that answers this body.
    void Answering(std::string body)
    {
        Box.Http().Get("/translate", [body](const sandbox::Request&) {
            return sandbox::Response{.Body = body, .ContentType = "application/json"};
        });
    }

    static const TranslationResponseItem* In(const Answer& answer, const std::string& language)
    {
        for (const TranslationResponseItem& item : answer.Items) {
            if (item.destinationLanguage == language) {
                return &item;
            }
        }
        return nullptr;
    }
};

TEST_F(Translation, ATextGoesIntoTwoLanguagesWithOneAnswerAndAFailedOneIsMarked)
{
    const std::optional<Answer> answer = Translate({"Hello friend", {"de", "fr", "xx"}});
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->Requested);
    ASSERT_EQ(answer->Items.size(), 3U);
    ASSERT_TRUE(In(*answer, "de") && In(*answer, "fr") && In(*answer, "xx"));
    EXPECT_TRUE(In(*answer, "de")->suceeded);
    EXPECT_EQ(In(*answer, "de")->destinationText, "hallo Freund");
    EXPECT_EQ(In(*answer, "de")->sourceLanguage, "en");
    EXPECT_EQ(In(*answer, "de")->soureceText, "Hello friend");
    EXPECT_EQ(In(*answer, "fr")->destinationText, "bonjour ami");
    EXPECT_FALSE(In(*answer, "xx")->suceeded);
    EXPECT_EQ(In(*answer, "xx")->destinationText, "translation error!");

    // The requests go side by side, so the service may see them in any order.
    std::vector<std::string> targets;
    for (const sandbox::Request& sent : Box.Http().Journal("/translate")) {
        targets.push_back(sent.Query.GetOr("target"));
        EXPECT_FALSE(sent.Query.contains("source"));
        EXPECT_EQ(sent.Query.GetOr("client_id"), SDKCore::ClientId());
    }
    EXPECT_THAT(targets, testing::UnorderedElementsAre("de", "fr", "xx"));
}

TEST_F(Translation, EachLanguageIsReadFromTheFirstTranslationOfItsAnswerWhichMustHaveBothMembers)
{
    struct Case
    {
        std::string Translations;
        bool Read;
        std::string Text;
        std::string Source;
    };
    const std::vector<Case> cases = {
        {R"([{"translatedText": "Sturm", "detectedSourceLanguage": "en"}, {"translatedText": "x"}])", true, "Sturm",
         "en"},
        {R"([{"translatedText": 7, "detectedSourceLanguage": null}])", true, "", ""},
        {R"([{"translatedText": "Sturm"}])", false, "translation error!", ""},
        {R"([{"detectedSourceLanguage": "en"}])", false, "translation error!", ""},
        {R"(["Sturm"])", false, "translation error!", ""},
        {"[]", false, "translation error!", ""},
        {R"({"translatedText": "Sturm", "detectedSourceLanguage": "en"})", false, "translation error!", ""},
    };
    for (const Case& c : cases) {
        Answering(R"({"data": {"translations": )" + c.Translations + "}}");
        const std::optional<Answer> answer = Translate({"storm", {"de"}});
        ASSERT_TRUE(answer && answer->Items.size() == 1U) << c.Translations;
        EXPECT_TRUE(answer->Requested);
        EXPECT_EQ(answer->Items[0].suceeded, c.Read) << c.Translations;
        EXPECT_EQ(answer->Items[0].destinationText, c.Text) << c.Translations;
        EXPECT_EQ(answer->Items[0].sourceLanguage, c.Source) << c.Translations;
    }
}

TEST_F(Translation, TheTextReachesTheServiceUnchangedAndASourceLanguageIsSent)
{
    const std::string text = "a&b=c #d+e 100% ü 風";
    const std::optional<Answer> answer = Translate({text, {"es"}, "en"});
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->Items.size(), 1U);
    EXPECT_EQ(answer->Items[0].destinationText, text);
    EXPECT_EQ(Box.Http().Journal("/translate").back().Query.GetOr("q"), text);
    EXPECT_EQ(Box.Http().Journal("/translate").back().Query.GetOr("source"), "en");
}

TEST_F(Translation, ARequestThatCannotGoIsRefusedAtOnceWithItsReason)
{
    struct Case
    {
        TranslationRequest Request;
        bool HasToken;
        std::string Reason;
    };
    const std::vector<Case> cases = {
        {{"", {}}, false, "translation: not specify destination languages"},
        {{"", {"de"}}, false, "translation: not specify source text"},
        {{"storm", {"de"}}, false, "translation: Character Jwt Token is empty"},
    };
    const std::string token = GlobalUtil::sCharacterJwtToken;
    for (const Case& c : cases) {
        GlobalUtil::sCharacterJwtToken = c.HasToken ? token : "";
        const std::optional<Answer> answer = Translate(c.Request, false);
        ASSERT_TRUE(answer) << c.Reason;
        EXPECT_FALSE(answer->Requested);
        ASSERT_EQ(answer->Items.size(), 1U);
        EXPECT_EQ(answer->Items[0].errorMessage, c.Reason);
        EXPECT_FALSE(answer->Items[0].suceeded);
    }
    SettleRequests();
    EXPECT_TRUE(Box.Http().Journal("/translate").empty());
    test::ExpectError("translation: response delegate is null");
    TranslationManager::Instance().Request({"storm", {"de"}}, nullptr);
}

TEST_F(Translation, TheSingleLanguageFormReadsEveryTranslationOrSaysWhatIsWrong)
{
    struct Case
    {
        std::optional<std::string> Body;
        bool Success;
        std::string Error;
    };
    const std::string two = R"({"data": {"translations": [
        {"translatedText": "Sturm", "language": "de", "translator": "t", "detectedSourceLanguage": "en"},
        {"translatedText": "tempête", "language": "fr"}]}})";
    const std::vector<Case> cases = {
        {std::nullopt, true, ""},
        {two, true, ""},
        {R"({"data": {"translations": []}})", false, "translate json list error"},
        {R"({"data": {"translations": [{"language": "de"}, {"language": "de"}]}})", false,
         "translate json error -> base::FormatError: the language de is translated twice"},
        {R"({"data": {"translations": [{"translatedText": "x"}]}})", false,
         "translate json error -> base::FormatError: a translation names no language"},
        {R"({"data": {}})", false,
         "translate json error -> base::FormatError: The JSON object has no member 'translations'."},
        {"not json", false, "translate json error -> base::FormatError: the answer is no JSON object"},
    };
    for (const Case& c : cases) {
        if (c.Body) {
            Answering(*c.Body);
        }
        const auto request = std::make_shared<SDKTranslate::Request>(
            SDKTranslate::Request{.sourceText = "storm", .destinationLanguage = "de"});
        std::optional<SDKTranslate::Response> response;
        SDKTranslate::Translate(request, [&](const SDKTranslate::Response& got) { response = got; });
        SettleRequests();
        ASSERT_TRUE(response);
        EXPECT_EQ(response->success, c.Success) << c.Body.value_or("the glossary");
        EXPECT_TRUE(response->errorMessage.starts_with(c.Error)) << response->errorMessage;
        EXPECT_EQ(response->soureceText, "storm");
        if (c.Success) {
            ASSERT_TRUE(response->result.contains("de"));
            EXPECT_EQ(response->result.at("de").translatedText, "Sturm");
        }
    }

    std::vector<std::string> refusals;
    const SDKTranslate::TranslateResponse keep = [&](const SDKTranslate::Response& got) {
        refusals.push_back(got.errorMessage);
    };
    SDKTranslate::Translate(nullptr, keep);
    SDKTranslate::Translate(std::make_shared<SDKTranslate::Request>(), keep);
    SDKTranslate::Translate(std::make_shared<SDKTranslate::Request>(SDKTranslate::Request{.sourceText = "a"}), keep);
    EXPECT_EQ(refusals, (std::vector<std::string>{"request is empty", "request sourceText is empty",
                                                  "request destinationLanguage is empty"}));
}

TEST_F(Translation, TheFrameSteppedFormEndsOnAFrameAfterItsAnswer)
{
    const auto request = std::make_shared<SDKTranslate::Request>(
        SDKTranslate::Request{.sourceText = "ship", .destinationLanguage = "fr"});
    request->response = SDKTranslate::Response{.success = true};
    // Refused at once, and still not ended within the call.
    const auto refused = std::make_shared<SDKTranslate::Request>();
    const Task<> early = SDKTranslate::Translate(refused);
    EXPECT_FALSE(early.IsCompleted());
    ASSERT_TRUE(refused->response);
    EXPECT_EQ(refused->response->errorMessage, "request sourceText is empty");

    const Task<> routine = SDKTranslate::Translate(request);
    EXPECT_FALSE(request->response);
    PumpUntil([&] { return routine.IsCompleted(); });
    Step(0);
    EXPECT_TRUE(early.IsCompleted());
    ASSERT_TRUE(request->response);
    EXPECT_TRUE(request->response->success);
    EXPECT_EQ(request->response->result.at("fr").translatedText, "navire");
}

} // namespace
} // namespace ZUB
