/*
 * Fans one text out into a request per destination language and gathers the answers into a single
 * callback. Request first asks RefusalOf whether anything may be sent, then gives each language
 * its own item and lets all the lambdas share one Round. Whichever answer arrives last finds the
 * count complete and calls the caller.
 */
#include "sdk/translate/TranslationManager.h"

#include "base/json/Json.h"
#include "base/log/Log.h"
#include "sdk/request/SDKCore.h"
#include "sdk/translate/TranslationAnswers.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/GlobalUtil.h"

#include <memory>
#include <optional>

namespace ZUB {
namespace {

/// The reason to send nothing, or none.
std::optional<std::string> RefusalOf(const TranslationRequest& request)
{
    // The first test that fails names the reason, so a request lacking both languages and text
    // reports the languages.
    if (request.destinationLanguages.empty()) {
        return "translation: not specify destination languages";
    }
    if (request.sourceText.empty()) {
        return "translation: not specify source text";
    }
    if (GlobalUtil::sCharacterJwtToken.empty()) {
        return "translation: Character Jwt Token is empty";
    }
    return std::nullopt;
}

/// What the requests of one call share until the last has answered.
struct Round
{
    size_t Answered = 0;
    std::vector<TranslationResponseItem> Items;
};

} // namespace

TranslationManager& TranslationManager::Instance()
{
    static TranslationManager instance;
    return instance;
}

void TranslationManager::Request(const TranslationRequest& request, const TranslationResponse& response)
{
    if (!response) {
        LogError("translation: response delegate is null");
        return;
    }
    if (const std::optional<std::string> refusal = RefusalOf(request)) {
        response(false, {TranslationResponseItem{.errorMessage = *refusal}});
        return;
    }
    // Copied into each lambda, since the caller's request may be gone by the time the answers
    // arrive. A language listed twice counts twice and gets two items.
    const size_t languageCount = request.destinationLanguages.size();
    // Lives as long as a lambda still holds it, so no one has to free it after the last answer.
    const auto round = std::make_shared<Round>();
    for (const std::string& language : request.destinationLanguages) {
        TranslationResponseItem item{.soureceText = request.sourceText, .destinationLanguage = language};
        JsonObject parameters;
        parameters["q"] = request.sourceText;
        parameters["target"] = language;
        if (!request.sourceLanguages.empty()) {
            parameters["source"] = request.sourceLanguages;
        }
        SDKCore::ZUBCharacterRequest(
            Names::ServerName::Translate, "/translate", SDKCore::Method::Get, std::move(parameters),
            [round, item, languageCount, response](bool, const std::string&, const std::string& content) mutable {
                // Failed answers count too, or the caller would wait forever. With three languages
                // and one unreadable answer, the count still reaches 3 and the caller gets true
                // with three items, one of them holding the error text.
                ++round->Answered;
                TranslationAnswers::ReadFirst(content, item);
                round->Items.push_back(item);
                if (round->Answered == languageCount) {
                    response(true, round->Items);
                }
            });
    }
}

} // namespace ZUB
