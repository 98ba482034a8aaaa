/*
 * Finds a text in a small table where the position of a language in `languages` is also the
 * position of its text in each row. Both searches are linear.
 */
#include "script/startup/BootLocale.h"

#include "core/log/D.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>

namespace Q7::ScriptCore {

void BootLocale::RegisterType()
{
    Reflect<LocaleRow>("BootLocaleRow").Field("values", &LocaleRow::values);
    Reflect<BootLocale, Asset>("BootLocale")
        .Field("languages", &BootLocale::languages)
        .Field("rows", &BootLocale::rows);
}

bool BootLocale::TryGetLocaleValue(const std::string& key, const std::string& language, std::string& value) const
{
    if (languages.empty()) {
        D::Error("languages 置为空，请检查配置");
        value.clear();
        return false;
    }
    // Set before the searches, so that a miss leaves the key as a visible text.
    value = key;
    const auto column = std::ranges::find(languages, language);
    if (column == languages.end()) {
        return false;
    }
    const auto row =
        std::ranges::find_if(rows, [&key](const LocaleRow& r) { return !r.values.empty() && r.values.front() == key; });
    if (row == rows.end()) {
        return false;
    }
    // With the language at index 2, a row of three values gives the third; a row of two gives its
    // first, the key.
    const auto index = static_cast<std::size_t>(column - languages.begin());
    value = index < row->values.size() ? row->values[index] : row->values.front();
    return true;
}

} // namespace Q7::ScriptCore
