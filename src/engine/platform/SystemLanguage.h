#pragma once

#include "base/text/EnumNames.h"
#include "engine/Fwd.h"

#include <string_view>

namespace engine {

/// The numbers go into analytics records: never reorder them.
enum class SystemLanguage
{
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown,
};

const EnumTable& EnumTableOf(SystemLanguage);

/// The two-letter ISO 639-1 code; empty for an unknown language.
std::string_view LanguageCodeOf(SystemLanguage language);
/// The language of a locale name such as "zh_TW.UTF-8".
SystemLanguage LanguageOfLocale(std::string_view locale);

} // namespace engine
