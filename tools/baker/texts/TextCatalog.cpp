/*
 * Gathers texts by key and encodes them as one binary table per language. Add rejects a text
 * without the first language, and EncodeLanguage relies on that when it falls back to it. The
 * table lists the keys with offsets first and the texts after them, both in the sorted order of
 * the map.
 */
#include "baker/texts/TextCatalog.h"

#include "base/bytes/ByteWriter.h"
#include "base/text/Strings.h"

#include <algorithm>

namespace baker {
namespace {

/// A prefix that code completes, such as "LC_ERRCODE_" or "LC_ERRCODE_{0}", is no key.
bool LooksLikeKey(std::string_view text)
{
    const auto isNamePart = [](char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_'; };
    return text.starts_with("LC_") && !text.ends_with('_') && std::ranges::all_of(text, isNamePart);
}

/// The length is a zigzag varint.
void WriteTableString(ByteWriter& writer, std::string_view text)
{
    // Zigzag turns a length n, which cannot be negative, into 2n: 5 bytes are announced as 10.
    writer.WriteVarUInt(text.size() * 2);
    writer.WriteText(text);
}

} // namespace

void TextCatalog::Add(const std::string& key, const Source& texts)
{
    if (const auto earlier = m_Texts.find(key); earlier != m_Texts.end()) {
        texts.Fail("the text " + key + " is already declared at " + earlier->second.Where.ToString());
    }
    const std::string& fallback = m_Languages.at(0);
    Translations translations{texts.Where()};
    if (texts.IsMap()) {
        texts.AllowOnly({m_Languages.begin(), m_Languages.end()});
        for (const auto& [language, text] : texts.Entries()) {
            // Text throws for a translation that is null, a list or a map.
            translations.ByLanguage[language] = text.Text();
        }
    } else {
        translations.ByLanguage[fallback] = texts.Text();
    }
    if (!translations.ByLanguage.contains(fallback)) {
        texts.Fail("the text " + key + " lacks the language " + fallback);
    }
    m_Texts[key] = std::move(translations);
}

void TextCatalog::CheckKey(const Source& value) const
{
    if (value.IsScalar() && LooksLikeKey(value.Text()) && !Contains(value.Text())) {
        value.Fail("unknown text key '" + value.Text() + "'");
    }
}

Bytes TextCatalog::EncodeLanguage(const std::string& language) const
{
    ByteWriter file;
    file.WriteInt32(0);
    file.WriteCount(m_Texts.size());

    // The offsets are unknown while the keys are written, so zeros hold their places. The second
    // loop overwrites each with the size reached so far, which is where its text begins, length
    // included. Both loops must walk the map in the same order, since places are matched by
    // position alone.
    std::vector<std::size_t> offsetPlaces;
    for (const auto& [key, translations] : m_Texts) {
        WriteTableString(file, key);
        offsetPlaces.push_back(file.Size());
        file.WriteInt32(0);
    }

    auto place = offsetPlaces.begin();
    for (const auto& [key, translations] : m_Texts) {
        const auto& texts = translations.ByLanguage;
        file.WriteAt(*place++, static_cast<std::int32_t>(file.Size()));
        WriteTableString(file, texts.at(texts.contains(language) ? language : m_Languages.front()));
    }
    return file.Take();
}

} // namespace baker
