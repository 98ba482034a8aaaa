/*
 * Answers GET /translate by looking up each word of the query in a fixed table for the target
 * language. A request passes three checks in turn: it must belong to a character, carry text, and
 * name a language of the table. The translation itself keeps no state between requests.
 */
#include "sandbox/services/TranslateService.h"

#include "base/json/Json.h"
#include "base/text/Strings.h"
#include "sandbox/Sandbox.h"
#include "sandbox/accounts/AccountService.h"
#include "sandbox/http/HttpHost.h"

#include <map>
#include <string_view>

namespace sandbox {
namespace {

using Glossary = std::map<std::string_view, std::map<std::string_view, std::string_view>>;

/// From English words to those of each language.
const Glossary& Words()
{
    // Built once, at the first call. Keys and values are views that own no text, so they must
    // point at something that lasts as long as the program, as literals do. English keys must be
    // in lower case, since the lookup lowers each word first.
    static const Glossary words = {
        {"de",
         {{"hello", "hallo"},
          {"storm", "Sturm"},
          {"ahead", "voraus"},
          {"the", "der"},
          {"harbour", "Hafen"},
          {"is", "ist"},
          {"open", "offen"},
          {"ship", "Schiff"},
          {"fish", "Fisch"},
          {"friend", "Freund"},
          {"welcome", "willkommen"},
          {"thank", "danke"},
          {"you", "dir"}}},
        {"fr",
         {{"hello", "bonjour"},
          {"storm", "tempête"},
          {"ahead", "devant"},
          {"the", "le"},
          {"harbour", "port"},
          {"is", "est"},
          {"open", "ouvert"},
          {"ship", "navire"},
          {"fish", "poisson"},
          {"friend", "ami"},
          {"welcome", "bienvenue"},
          {"thank", "merci"},
          {"you", "toi"}}},
        {"es",
         {{"hello", "hola"},
          {"storm", "tormenta"},
          {"ahead", "adelante"},
          {"the", "el"},
          {"harbour", "puerto"},
          {"is", "está"},
          {"open", "abierto"},
          {"ship", "barco"},
          {"fish", "pez"},
          {"friend", "amigo"},
          {"welcome", "bienvenido"},
          {"thank", "gracias"},
          {"you", "tú"}}},
        {"vi", {{"hello", "xin chào"}, {"storm", "bão"}, {"ship", "tàu"}, {"fish", "cá"}, {"friend", "bạn"}}},
        {"zh-CN", {{"hello", "你好"}, {"storm", "风暴"}, {"ship", "船"}, {"fish", "鱼"}, {"friend", "朋友"}}},
        {"en", {}},
    };
    return words;
}

// Only whole words between spaces match, in any case, and an unknown word keeps its own spelling:
// "Hello big Storm" becomes "hallo big Sturm" in German, while "storm," with its comma stays as it
// is.
std::string TranslateWords(const std::string& text, const std::map<std::string_view, std::string_view>& words)
{
    std::vector<std::string> out;
    for (const std::string& word : Split(text, ' ')) {
        const auto found = words.find(ToLower(word));
        out.push_back(found == words.end() ? word : std::string(found->second));
    }
    return Join(" ", out);
}

} // namespace

TranslateService::TranslateService(Sandbox& sandbox) : m_Sandbox(sandbox)
{
    sandbox.Http().Get("/translate", [this](const Request& request) { return Translate(request); });
}

Response TranslateService::Translate(const Request& request) const
{
    // The status goes out twice, as that of the response and as `code` in the body.
    const auto refuse = [](int status, const char* message) {
        return Response::Of(Json::Object({{"error", Json::Object({{"code", status}, {"message", message}})}}), status);
    };
    if (!m_Sandbox.Get<AccountService>().CharacterOf(request)) {
        return refuse(401, "token is invalid or expired");
    }
    const std::string text = request.Query.GetOr("q");
    const std::string target = request.Query.GetOr("target");
    if (text.empty()) {
        return refuse(400, "q is needed");
    }
    // The code must match exactly, so "zh-CN" is found and "zh-cn" is not. "en" is found with an
    // empty table, which returns the text unchanged.
    const auto language = Words().find(target);
    if (language == Words().end()) {
        return refuse(400, "the target language is not offered");
    }
    // Only reported back as the detected language; the lookup reads from English whatever it says.
    const std::string source = request.Query.GetOr("source", "en");
    const Json translation = Json::Object({{"translatedText", TranslateWords(text, language->second)},
                                           {"detectedSourceLanguage", source},
                                           {"translator", "glossary"},
                                           {"language", target}});
    return Response::Of(Json::Object({{"data", Json::Object({{"translations", Json::Array({translation})}})}}));
}

} // namespace sandbox
