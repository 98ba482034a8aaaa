#pragma once

#include "baker/Fwd.h"
#include "baker/source/Source.h"
#include "base/bytes/Bytes.h"

#include <map>
#include <string>
#include <vector>

namespace baker {

/// The player's texts of all features, by key and language.
class TextCatalog
{
public:
    /// The first language is the one that every text must have, and that stands in for a missing translation.
    explicit TextCatalog(std::vector<std::string> languages) : m_Languages(std::move(languages)) {}

    const std::vector<std::string>& Languages() const { return m_Languages; }

    /// Takes one text, or a map from language to text. Throws `BakeError` for a key that is taken.
    void Add(const std::string& key, const Source& texts);

    bool IsEmpty() const { return m_Texts.empty(); }
    bool Contains(const std::string& key) const { return m_Texts.contains(key); }

    /// Throws `BakeError` if the value has the form of a text key, "LC_...", and there is no such text.
    void CheckKey(const Source& value) const;

    /// The file that the client reads for one language.
    Bytes EncodeLanguage(const std::string& language) const;

private:
    struct Translations
    {
        Location Where;
        std::map<std::string, std::string> ByLanguage;
    };

    std::vector<std::string> m_Languages;
    std::map<std::string, Translations> m_Texts;
};

} // namespace baker
