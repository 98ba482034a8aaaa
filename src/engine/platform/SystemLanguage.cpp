/*
 * Translates between languages, their names, their codes and locale names. One constant table
 * serves the three functions, and a row's position is the language's number: a lookup by language
 * indexes the table, a lookup by code searches it and casts the position back. A row that is moved
 * or added without the same change to the enumeration therefore shifts both names and codes.
 */
#include "engine/platform/SystemLanguage.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

struct Language
{
    std::string_view Name;
    // Not unique: the three Chinese rows share "zh", so a search by code alone stops at the first
    // of them.
    std::string_view Code;
};

/// In the order of the enumeration.
constexpr std::array<Language, 43> kLanguages = {{{"Afrikaans", "af"},
                                                  {"Arabic", "ar"},
                                                  {"Basque", "eu"},
                                                  {"Belarusian", "be"},
                                                  {"Bulgarian", "bg"},
                                                  {"Catalan", "ca"},
                                                  {"Chinese", "zh"},
                                                  {"Czech", "cs"},
                                                  {"Danish", "da"},
                                                  {"Dutch", "nl"},
                                                  {"English", "en"},
                                                  {"Estonian", "et"},
                                                  {"Faroese", "fo"},
                                                  {"Finnish", "fi"},
                                                  {"French", "fr"},
                                                  {"German", "de"},
                                                  {"Greek", "el"},
                                                  {"Hebrew", "he"},
                                                  {"Hungarian", "hu"},
                                                  {"Icelandic", "is"},
                                                  {"Indonesian", "id"},
                                                  {"Italian", "it"},
                                                  {"Japanese", "ja"},
                                                  {"Korean", "ko"},
                                                  {"Latvian", "lv"},
                                                  {"Lithuanian", "lt"},
                                                  {"Norwegian", "no"},
                                                  {"Polish", "pl"},
                                                  {"Portuguese", "pt"},
                                                  {"Romanian", "ro"},
                                                  {"Russian", "ru"},
                                                  {"SerboCroatian", "sh"},
                                                  {"Slovak", "sk"},
                                                  {"Slovenian", "sl"},
                                                  {"Spanish", "es"},
                                                  {"Swedish", "sv"},
                                                  {"Thai", "th"},
                                                  {"Turkish", "tr"},
                                                  {"Ukrainian", "uk"},
                                                  {"Vietnamese", "vi"},
                                                  {"ChineseSimplified", "zh"},
                                                  {"ChineseTraditional", "zh"},
                                                  {"Unknown", ""}}};

} // namespace

// The parameter only selects the overload by its type; its value is not read. The table is built
// on the first call and returned again by later ones.
const EnumTable& EnumTableOf(SystemLanguage)
{
    static const EnumTable table = [] {
        std::vector<EnumTable::Entry> entries;
        for (const Language& language : kLanguages) {
            // The size before the push is the row's number: 0 for Afrikaans, 10 for English, 42
            // for Unknown.
            entries.push_back({language.Name, std::ssize(entries)});
        }
        return EnumTable(std::move(entries));
    }();
    return table;
}

std::string_view LanguageCodeOf(SystemLanguage language)
{
    // A negative number becomes a huge index here, so the single comparison below turns away both
    // ends of the range.
    const auto index = static_cast<size_t>(language);
    return index < kLanguages.size() ? kLanguages[index].Code : "";
}

SystemLanguage LanguageOfLocale(std::string_view locale)
{
    // Cuts off territory, encoding and modifier: "de_DE.UTF-8" leaves "de", which is found in row
    // 15, German. A name without these marks is kept whole.
    const std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
    // These locales name no language; "C.UTF-8" arrives here as "C" too.
    if (code.empty() || code == "C" || code == "POSIX") {
        return SystemLanguage::English;
    }
    // Must come before the search, which would stop at the plain Chinese row. The territory is
    // taken from the full locale, as the code no longer has it: "zh_TW.UTF-8" gives
    // ChineseTraditional, "zh_CN" ChineseSimplified.
    if (code == "zh") {
        const bool traditional = locale.starts_with("zh_TW") || locale.starts_with("zh_HK");
        return traditional ? SystemLanguage::ChineseTraditional : SystemLanguage::ChineseSimplified;
    }
    // Both written forms of Norwegian have codes of their own, while the table holds only "no".
    if (code == "nb" || code == "nn") {
        return SystemLanguage::Norwegian;
    }
    const auto found = std::ranges::find(kLanguages, code, &Language::Code);
    return found == kLanguages.end() ? SystemLanguage::Unknown
                                     : static_cast<SystemLanguage>(found - kLanguages.begin());
}

} // namespace engine
