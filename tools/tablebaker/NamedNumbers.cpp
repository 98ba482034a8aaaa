/*
 * Resolves names to numbers through one map that holds each meaning under its short and its full
 * name, so that one lookup serves both forms.
 */
#include "tablebaker/NamedNumbers.h"

#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "config/schema/Schema.h"

namespace baker {

NamedNumbers::NamedNumbers()
{
    for (const Cfg::FixedId& id : Cfg::AllFixedIds()) {
        Add(id.Class, id.Name, id.Value);
    }
}

void NamedNumbers::Add(std::string_view owner, std::string_view name, int64_t value)
{
    const Meaning meaning{Concat(owner, ".", name), value};
    m_Meanings[std::string(name)].push_back(meaning);
    m_Meanings[meaning.FullName].push_back(meaning);
}

int64_t NamedNumbers::Read(const Source& value) const
{
    const std::string& text = value.Text();
    // Only a leading letter marks a name, so -5 and an empty text go to Integer.
    if (text.empty() || !IsAsciiLetter(text.front())) {
        return value.Integer();
    }
    const auto found = m_Meanings.find(text);
    if (found == m_Meanings.end()) {
        value.Fail(Format("'{0}' is neither an integer nor the name of an id or a constant", text));
    }
    // Two owners with the same short name end here, and so does one full name added twice, even
    // with equal values.
    if (found->second.size() > 1) {
        std::vector<std::string> fullNames;
        for (const Meaning& meaning : found->second) {
            fullNames.push_back(meaning.FullName);
        }
        value.Fail(Format("'{0}' is ambiguous; write one of {1}", text, Join(", ", fullNames)));
    }
    return found->second.front().Value;
}

} // namespace baker
