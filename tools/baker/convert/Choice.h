#pragma once

#include "baker/source/Source.h"
#include "base/text/Strings.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace baker {

/// The option that `word` names, in any letter case; the first one for null.
template <class T>
T Choose(const Source& word, std::initializer_list<std::pair<std::string_view, T>> options)
{
    std::string names;
    for (const auto& [name, value] : options) {
        if (word.IsNull() || EqualsIgnoreCase(word.Text(), name)) {
            return value;
        }
        names += (names.empty() ? "" : ", ") + std::string(name);
    }
    word.Fail("'" + word.Text() + "' is not one of " + names);
}

} // namespace baker
