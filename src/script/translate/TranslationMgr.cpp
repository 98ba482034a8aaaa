/*
 * Passes a text to the translation service together with the list of languages to translate into,
 * and maps the game's current language to the service's code.
 */
#include "script/translate/TranslationMgr.h"

#include "base/text/Strings.h"
#include "core/localization/LocalizationMgr.h"
#include "core/log/D.h"

namespace ZUB {

void TranslationMgr::TranslateMessage(const std::optional<std::string>& message, const TranslationResponse& callback)
{
    QEL::D::I().Assert(message.has_value());
    Request(message.value_or(""), callback);
}

void TranslationMgr::Request(const std::string& source, const TranslationResponse& response)
{
    QEL::D::I().Log("Request source = {0}", source);
    TranslationManager::Instance().Request(TranslationRequest(source, QEL::LocalizationMgr::TranslateList()), response);
}

std::string TranslationMgr::currentLanguage()
{
    const auto& maps = QEL::LocalizationMgr::TranslateMaps();
    // The name is lowered first, so only lower-case keys in the map can match.
    const auto found = maps.find(ToLower(QEL::LocalizationMgr::CurrentLanguage()));
    return found == maps.end() ? "en" : found->second;
}

} // namespace ZUB
