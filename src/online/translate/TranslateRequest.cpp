/*
 * Runs a translation request against an unscaled timer: whichever ends first answers through
 * `Finish`, and `m_IsDone` makes the other do nothing. The flag is never cleared, so an object
 * serves one `Send`.
 */
#include "online/translate/TranslateRequest.h"

#include "engine/tasks/Wait.h"
#include "sdk/translate/TranslationManager.h"

namespace QEL {

TranslateRequest::TranslateRequest(std::string source, std::string targetLanguage, double timeoutSeconds)
    : m_Source(std::move(source)), m_Target(std::move(targetLanguage)), m_TimeoutSeconds(timeoutSeconds)
{}

void TranslateRequest::Send(Done done)
{
    m_Done = std::move(done);
    const ZUB::TranslationResponse onAnswer(
        this, [this](bool requested, const std::vector<ZUB::TranslationResponseItem>& items) {
            if (m_IsDone) {
                return;
            }
            for (const ZUB::TranslationResponseItem& item : items) {
                if (requested && item.destinationLanguage == m_Target) {
                    Finish(item.suceeded, item.suceeded ? item.destinationText : "");
                    return;
                }
            }
            // Reached when the request failed or no item is in the target language.
            Finish(false, "");
        });
    GiveUpLater(m_TimeoutSeconds);
    ZUB::TranslationManager::Instance().Request(ZUB::TranslationRequest(m_Source, {m_Target}), onAnswer);
}

void TranslateRequest::Finish(bool succeeded, const std::string& text)
{
    m_IsDone = true;
    // The callback is moved to a local first, so the call does not depend on `m_Done` if the
    // receiver lets go of this object.
    const Done done = std::exchange(m_Done, nullptr);
    done(succeeded, text);
}

Task<> TranslateRequest::GiveUpLater(double seconds)
{
    co_await DelayUnscaled(seconds);
    if (!m_IsDone) {
        Finish(false, "");
    }
}

} // namespace QEL
