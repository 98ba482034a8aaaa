/*
 * Turns the text of a translation answer into the result types of the two callers, both from the
 * array at data.translations. ReadFirst looks at the first element alone and reports trouble
 * inside the item, while ReadAll walks the whole array and throws when the shape is wrong, leaving
 * the catch to SDKTranslate.
 */
#include "sdk/translate/TranslationAnswers.h"

#include "base/json/Json.h"
#include "base/text/FormatError.h"
#include "sdk/util/CommonUtil.h"

namespace ZUB::TranslationAnswers {

void ReadFirst(const std::string& content, TranslationResponseItem& item)
{
    item.suceeded = false;
    const Json answer = CommonUtil::String2dict(content);
    const Json& translations = answer.Get("data").Get("translations");
    // The order matters: the size is tested before At(0), and that element is known to be an
    // object before its members are looked up.
    if (!translations.IsArray() || translations.Size() == 0 || !translations.At(0).IsObject() ||
        !translations.At(0).Contains("translatedText") || !translations.At(0).Contains("detectedSourceLanguage")) {
        item.destinationText = TranslationManager::kTranslationError;
        return;
    }
    const Json& first = translations.At(0);
    // A member that is there but is no string reads as empty text and still counts as success, so
    // a translatedText of 5 gives an empty destinationText.
    const auto textOf = [&first](const char* member) {
        const Json& value = first.Get(member);
        return value.IsString() ? value.AsString() : std::string();
    };
    item.destinationText = textOf("translatedText");
    item.sourceLanguage = textOf("detectedSourceLanguage");
    item.suceeded = true;
}

void ReadAll(const std::string& content, SDKTranslate::Response& response)
{
    const std::optional<Json> answer = Json::TryParse(content);
    if (!answer || !answer->IsObject()) {
        throw FormatError("the answer is no JSON object");
    }
    const Json& translations = answer->At("data").At("translations");
    if (!translations.IsArray()) {
        throw FormatError("\"translations\" is no array");
    }
    // Success is not touched here, so it keeps the false that the caller's new response began
    // with.
    if (translations.Size() == 0) {
        response.errorMessage = "translate json list error";
        return;
    }
    const auto textOf = [](const Json& element, const char* member) { return element.Get(member).Text(); };
    for (const Json& element : translations.Items()) {
        if (!element.IsObject()) {
            throw FormatError("a translation is no object");
        }
        SDKTranslate::TranslationResponseItem item{.translatedText = textOf(element, "translatedText"),
                                                   .destinationLanguage = textOf(element, "language"),
                                                   .translateChannel = textOf(element, "translator"),
                                                   .sourceLanguage = textOf(element, "detectedSourceLanguage")};
        if (!element.Contains("language")) {
            throw FormatError("a translation names no language");
        }
        // Results are keyed by language, so a second "de" would otherwise replace the first
        // without a trace.
        if (response.result.contains(item.destinationLanguage)) {
            throw FormatError("the language " + item.destinationLanguage + " is translated twice");
        }
        // std::move is only a cast, so the key is still whole when the index reads it; the item is
        // emptied by the assignment that follows.
        response.result[item.destinationLanguage] = std::move(item);
    }
    response.success = true;
}

} // namespace ZUB::TranslationAnswers
