#pragma once

#include "sdk/translate/TranslationManager.h"

#include <optional>
#include <string>

namespace ZUB {

/// The mail framework's way to the translation service: a text into every language that the game offers for
/// translation. Main thread.
class TranslationMgr
{
public:
    /// Logs an assertion for a missing text, and asks all the same.
    static void TranslateMessage(const std::optional<std::string>& message, const TranslationResponse& callback);
    static void Request(const std::string& source, const TranslationResponse& response);
    /// The service's code of the player's language; "en" for one that the game does not translate.
    static std::string currentLanguage();
};

} // namespace ZUB
