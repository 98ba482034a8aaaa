/*
 * Sends one request for all the languages of `LocalizationMgr::TranslateList()` and passes the
 * caller's response on to the SDK's manager.
 */
#include "online/translate/TranslateManager.h"

#include "core/localization/LocalizationMgr.h"

namespace QEL {

void TranslateManager::Request(const std::string& source, const ZUB::TranslationResponse& response)
{
    ZUB::TranslationManager::Instance().Request(ZUB::TranslationRequest(source, LocalizationMgr::TranslateList()),
                                                response);
}

} // namespace QEL
