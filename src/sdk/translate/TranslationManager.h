#pragma once

#include "base/object/Callback.h"
#include "sdk/Fwd.h"

#include <string>
#include <vector>

namespace ZUB {

/// One text, and the languages to translate it into.
struct TranslationRequest
{
    TranslationRequest() = default;
    TranslationRequest(std::string pSourceText, std::vector<std::string> pDestinationLanguage,
                       std::string pSourceLanguages = "")
        : sourceText(std::move(pSourceText)),
          destinationLanguages(std::move(pDestinationLanguage)),
          sourceLanguages(std::move(pSourceLanguages))
    {}

    std::string sourceText;
    std::vector<std::string> destinationLanguages;
    /// One language code, despite the name; empty lets the service find it out.
    std::string sourceLanguages;
};

/// The translation into one language.
struct TranslationResponseItem
{
    bool suceeded = false;
    /// What the service found the text to be in.
    std::string sourceLanguage;
    std::string soureceText;
    std::string destinationLanguage;
    /// "translation error!" when no translation could be read.
    std::string destinationText;
    /// Why the request was refused before anything was sent.
    std::string errorMessage;
};

/// Whether the request went out, and one item per language, in the order in which the answers came.
using TranslationResponse = Action<bool, const std::vector<TranslationResponseItem>&>;

/// Translates one text into several languages at once: one request per language, one answer to the caller when all
/// have come back. Main thread.
class TranslationManager
{
public:
    static constexpr const char* kTranslationError = "translation error!";

    static TranslationManager& Instance();
    static TranslationManager& sharedManager() { return Instance(); }

    void Request(const TranslationRequest& request, const TranslationResponse& response);
};

} // namespace ZUB
