#pragma once

#include "base/object/CallbackList.h"
#include "base/text/FormatArg.h"
#include "core/localization/LanguageTable.h"
#include "core/localization/LocalizationSettings.h"

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace engine {
enum class SystemLanguage;
}

namespace QEL {

/// The player's texts by key. It needs no module and no bundle, so it works from the first frame. Main thread only.
///
/// An empty language means the current one, and a language that is not open or has no file means English. A key
/// without a text gives the key.
class LocalizationMgr
{
public:
    /// Reads a language file, such as "Config/en.bytes"; empty if there is none. The boot object sets it.
    static inline std::function<LanguageTable::EncodedTexts(const std::string& fileName)> I18NLoadHook;

    /// While set, every look-up gives its key, which shows a translator where a text comes from.
    static inline bool KeyDisplay = false;

    /// Also forgets the loaded languages and the current one.
    static void Configure(LocalizationSettings settings);

    /// The player's choice, else the system's language; "en" if that one is not open.
    static std::string CurrentLanguage();

    /// Stores the player's choice.
    static void SetCurrentLanguage(std::string_view language);
    /// Fires when the player has chosen a language, for whatever shows a text by its key.
    static CallbackList<>& LanguageChanged();

    /// The game's code for a system language; "en" if it is not open.
    static std::string GetLanguage(SystemLanguage systemLanguage);

    static bool IsChinese() { return CurrentLanguage() == "cn"; }

    static std::string Get(const std::string& key, std::string_view language = {});
    static std::string ToLocalization(const std::string& key, std::string_view language = {})
    {
        return Get(key, language);
    }

    /// The text of a config table's text reference, without its arguments.
    template <class I18n>
        requires requires(const I18n& reference) { reference.Id; }
    static std::string ToLocalization(const I18n& reference, std::string_view fallback = {})
    {
        return HasKey(reference.Id) ? Get(reference.Id) : std::string(fallback);
    }

    /// Looks up a text that begins with "LC_" and gives any other unchanged.
    static std::string GetText(const std::string& keyOrText, int languageIndex = -1);

    /// An index from 1 up names one of the languages in the order in which they were loaded, any other the current.
    static bool HasKey(const std::string& key, int languageIndex = -1);

    /// The key's text with its places filled. If they do not fit, the error is logged and the key is the answer.
    template <class... Args>
    static std::string Format(const std::string& key, const Args&... args)
    {
        const std::array<FormatArg, sizeof...(Args)> erased{FormatArg(args)...};
        return FormatList(key, std::span<const FormatArg>(erased));
    }

    static std::string FormatList(const std::string& key, std::span<const FormatArg> args);
    static std::string FormatList(const std::string& key, std::span<const std::string> args);

    static const OrderedMap<std::string, std::string>& TranslateMaps();
    static std::vector<std::string> TranslateList();
};

} // namespace QEL
