#pragma once

#include "base/containers/OrderedMap.h"
#include "core/Fwd.h"

#include <string>
#include <vector>

namespace QEL {

/// Which languages the game offers. These are no asset, because texts are needed before any bundle can be opened.
struct LocalizationSettings
{
    std::vector<std::string> OpenLanguages = {"en", "cn", "es", "fr", "de", "vi"};

    /// From the game's language codes to those of outside services.
    OrderedMap<std::string, std::string> TranslateMaps = {
        {"en", "en"}, {"cn", "zh-CN"}, {"es", "es"}, {"fr", "fr"}, {"de", "de"}, {"vi", "vi"},
    };
};

} // namespace QEL
