/*
 * Looks up texts by key in language tables that are loaded on demand and kept in one shared state.
 * A look-up settles on an open language, finds its table or loads it through `I18NLoadHook`, turns
 * to English if that table is empty, and falls back to the key itself. `Configure` replaces the
 * whole state, so the tables and the current language are worked out anew afterwards.
 */
#include "core/localization/LocalizationMgr.h"

#include "base/object/Immortal.h"
#include "base/text/FormatError.h"
#include "core/log/D.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"

#include <algorithm>
#include <deque>

namespace QEL {
namespace {

constexpr std::string_view kEnglish = "en";
constexpr std::string_view kLanguagePreference = "LOCALIZATION_LANGUAGE_PLAYER_SETTING";

// Order matters where a system language has two rows: the first whose code is open wins. With the
// default settings Traditional Chinese passes over "zh", which is not open, and takes "cn".
constexpr std::pair<SystemLanguage, std::string_view> kLanguageCodes[] = {
    {SystemLanguage::ChineseTraditional, "zh"},
    {SystemLanguage::ChineseTraditional, "cn"}, // while "zh" is not open
    {SystemLanguage::ChineseSimplified, "cn"},
    {SystemLanguage::Chinese, "cn"},
    {SystemLanguage::Spanish, "es"},
    {SystemLanguage::French, "fr"},
    {SystemLanguage::German, "de"},
    {SystemLanguage::Vietnamese, "vi"},
    {SystemLanguage::Russian, "ru"},
    {SystemLanguage::Japanese, "jp"},
    {SystemLanguage::Korean, "kr"},
    {SystemLanguage::Portuguese, "po"},
    {SystemLanguage::Turkish, "tr"},
};

struct LoadedLanguage
{
    std::string Code;
    LanguageTable Texts;
};

struct Localization
{
    LocalizationSettings Settings;
    std::string Current;
    // A deque, because growing at the end leaves the tables in place while callers hold pointers
    // to them.
    std::deque<LoadedLanguage> Loaded;
};

Localization& State()
{
    return Immortal<Localization>();
}

bool IsOpen(std::string_view language)
{
    const std::vector<std::string>& open = State().Settings.OpenLanguages;
    return std::ranges::find(open, language) != open.end();
}

std::string OpenOrEnglish(std::string_view language)
{
    return std::string(IsOpen(language) ? language : kEnglish);
}

/// A file that fails to load is not tried again; without a hook nothing is remembered.
LanguageTable* Load(const std::string& language)
{
    std::deque<LoadedLanguage>& loaded = State().Loaded;
    if (const auto found = std::ranges::find(loaded, language, &LoadedLanguage::Code); found != loaded.end()) {
        return &found->Texts;
    }
    if (!LocalizationMgr::I18NLoadHook) {
        return nullptr;
    }
    // The entry goes in before the hook runs, so a throw leaves an empty table behind, which later
    // look-ups find instead of loading again.
    LanguageTable& texts = loaded.emplace_back(LoadedLanguage{language}).Texts;
    try {
        texts = LanguageTable(LocalizationMgr::I18NLoadHook("Config/" + language + ".bytes"));
    } catch (...) {
        D::Exception("cannot load the language " + language);
    }
    return &texts;
}

const std::string* FindText(const std::string& key, std::string_view language)
{
    LanguageTable* texts = Load(language.empty() ? LocalizationMgr::CurrentLanguage() : OpenOrEnglish(language));
    // Only a table without any texts leads to English; a key missing from a filled table is not
    // looked up there.
    if (texts && texts->IsEmpty()) {
        texts = Load(std::string(kEnglish));
    }
    return texts ? texts->Find(key) : nullptr;
}

} // namespace

void LocalizationMgr::Configure(LocalizationSettings settings)
{
    State() = {std::move(settings)};
}

std::string LocalizationMgr::CurrentLanguage()
{
    if (State().Current.empty()) {
        const std::string chosen = Preferences::GetString(kLanguagePreference);
        // A saved choice that is no longer open gives English for now, while the preference itself
        // stays as it was.
        State().Current = chosen.empty() ? GetLanguage(Device::Profile().Language) : OpenOrEnglish(chosen);
    }
    return State().Current;
}

void LocalizationMgr::SetCurrentLanguage(std::string_view language)
{
    // Set before the listeners are called, so that texts they fetch are in the new language. What
    // is saved is the resolved code: a language that is not open is stored as "en".
    State().Current = OpenOrEnglish(language);
    Preferences::SetString(kLanguagePreference, State().Current);
    Preferences::Save();
    LanguageChanged().Invoke();
}

CallbackList<>& LocalizationMgr::LanguageChanged()
{
    // `Immortal` is asked by type alone, so a local type keeps this list apart from others.
    struct Listeners : CallbackList<>
    {};
    return Immortal<Listeners>();
}

std::string LocalizationMgr::GetLanguage(SystemLanguage systemLanguage)
{
    for (const auto& [language, code] : kLanguageCodes) {
        if (language == systemLanguage && IsOpen(code)) {
            return std::string(code);
        }
    }
    return std::string(kEnglish);
}

std::string LocalizationMgr::Get(const std::string& key, std::string_view language)
{
    const std::string* text = key.empty() || KeyDisplay ? nullptr : FindText(key, language);
    return text ? *text : key;
}

std::string LocalizationMgr::GetText(const std::string& keyOrText, int)
{
    return keyOrText.starts_with("LC_") ? Get(keyOrText) : keyOrText;
}

bool LocalizationMgr::HasKey(const std::string& key, int languageIndex)
{
    // Index 0 and indexes past the end go to the current language. A loaded table is asked
    // directly, with no turn to English.
    if (languageIndex >= 1 && languageIndex < std::ssize(State().Loaded)) {
        return State().Loaded[static_cast<size_t>(languageIndex)].Texts.Find(key) != nullptr;
    }
    return FindText(key, {}) != nullptr;
}

std::string LocalizationMgr::FormatList(const std::string& key, std::span<const FormatArg> args)
{
    try {
        // A key without a text is itself formatted, since `Get` returns it.
        return base::FormatList(Get(key), args);
    } catch (const FormatError& error) {
        D::Error("[LocalizationMgr] Failed format. key:{0}, args.Length = {1}. {2}", key, args.size(), error.what());
        return key;
    }
}

std::string LocalizationMgr::FormatList(const std::string& key, std::span<const std::string> args)
{
    return FormatList(key, std::vector<FormatArg>(args.begin(), args.end()));
}

const OrderedMap<std::string, std::string>& LocalizationMgr::TranslateMaps()
{
    return State().Settings.TranslateMaps;
}

std::vector<std::string> LocalizationMgr::TranslateList()
{
    std::vector<std::string> codes;
    for (const auto& [language, code] : TranslateMaps()) {
        codes.push_back(code);
    }
    return codes;
}

} // namespace QEL
