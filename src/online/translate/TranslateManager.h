#pragma once

#include "online/Fwd.h"
#include "sdk/translate/TranslationManager.h"

#include <string>

namespace QEL {

/// Translates a text into every language that the game offers for translation. Main thread.
class TranslateManager
{
public:
    static void Request(const std::string& source, const ZUB::TranslationResponse& response);
};

} // namespace QEL
