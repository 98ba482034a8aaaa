#pragma once

#include "engine/assets/Asset.h"
#include "script/Fwd.h"

#include <string>
#include <vector>

namespace Q7::ScriptCore {

/// Texts for the boot, by language, in a small table of their own: they are needed before the language tables load.
class BootLocale : public Asset
{
public:
    struct LocaleRow
    {
        /// In the order of `languages`; the first is the row's key.
        std::vector<std::string> values;
    };

    static void RegisterType();

    /// False, with the key itself (or nothing when the table has no languages), when the language or the row is
    /// missing. A row without a value for the language gives its first value.
    bool TryGetLocaleValue(const std::string& key, const std::string& language, std::string& value) const;

    std::vector<std::string> languages;
    std::vector<LocaleRow> rows;
};

} // namespace Q7::ScriptCore
