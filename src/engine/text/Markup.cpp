/*
 * Turns a UTF-16 text into one styled entry per unit. ParseMarkup lets a MarkupParser take either
 * a tag or a character from the front of the text, and each adds as many entries as it takes
 * units, so an index into the text is also one into the result. The parser keeps the open tags in
 * order, and the style that they add up to. A refused tag adds nothing and is read again as
 * characters.
 */
#include "engine/text/Markup.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace engine {

namespace {

constexpr char16_t kNoBreakSpace = 0x00A0;

/// The text between the angle brackets, in lower case: `name`, `name=value` or `name attribute=value ...`.
struct Tag
{
    std::string Name;
    std::string Rest;
    bool Closes = false;
    std::size_t Length = 0;
};

char ToTagCharacter(char16_t unit)
{
    if (unit == kNoBreakSpace) {
        return ' '; // Chinese labels have every space replaced, also those inside tags.
    }
    if (unit >= u'A' && unit <= u'Z') {
        return static_cast<char>(unit - u'A' + 'a');
    }
    return unit < 0x80 ? static_cast<char>(unit) : '?';
}

// Expects an opening bracket at the front. Another one, or a line feed, before the closing bracket
// means that this is no tag. With size=20 in brackets, Length is 9, Name is size and Rest is =20.
std::optional<Tag> ReadTag(std::u16string_view text)
{
    const std::size_t end = text.find_first_of(u"<>\n", 1);
    if (end == std::u16string_view::npos || text[end] != u'>') {
        return std::nullopt;
    }
    Tag tag;
    tag.Length = end + 1;
    tag.Closes = text[1] == u'/';
    const std::size_t start = tag.Closes ? 2 : 1;
    std::string body(end - start, ' ');
    std::ranges::transform(text.substr(start, end - start), body.begin(), ToTagCharacter);
    const std::size_t nameEnd = std::min(body.find_first_of("= /"), body.size());
    tag.Name = body.substr(0, nameEnd);
    tag.Rest = body.substr(nameEnd);
    return tag;
}

/// The word after the equals sign that `text` starts with.
std::string_view ValueOf(std::string_view text)
{
    const std::size_t start = std::min(text.find_first_not_of("= \"'"), text.size());
    return text.substr(start, text.find_first_of(" \"'/", start) - start);
}

// Reads the leading number and ignores what follows, so 20px gives 20. Zero, negative and
// unreadable numbers give the fallback; the upper limit also keeps a size within the range of int.
float NumberOr(std::string_view text, float fallback)
{
    float number = 0;
    const bool isNumber = std::from_chars(text.data(), text.data() + text.size(), number).ec == std::errc();
    return isNumber && number > 0 ? std::min(number, static_cast<float>(kMaxFontSize)) : fallback;
}

float AttributeOr(const Tag& tag, const std::string& name, float fallback)
{
    // The space keeps a longer name that ends in this one from matching. In " size=20 width=2",
    // width is found at 8 and its value is read from 8 + 1 + 5 = 14, the equals sign.
    const std::size_t at = tag.Rest.find(" " + name + "=");
    if (at == std::string::npos) {
        return fallback;
    }
    return NumberOr(ValueOf(std::string_view(tag.Rest).substr(at + 1 + name.size())), fallback);
}

/// Changes `style` as an opening tag asks; false when the tag is none of ours.
bool ApplyTag(const Tag& tag, float opacity, TextStyle& style)
{
    if (tag.Rest.empty() && (tag.Name == "b" || tag.Name == "i")) {
        style.Style = style.Style | (tag.Name == "b" ? FontStyle::Bold : FontStyle::Italic);
        return true;
    }
    if (!tag.Rest.starts_with('=')) {
        return false;
    }
    if (tag.Name == "size") {
        // A size of 0.5 would be cut to 0, hence the lower limit; an unreadable one keeps the
        // current size.
        style.Size = std::max(1, static_cast<int>(NumberOr(ValueOf(tag.Rest), static_cast<float>(style.Size))));
        return true;
    }
    if (tag.Name == "color") {
        // A colour that cannot be read leaves the style alone, yet the tag still counts as markup
        // and is hidden.
        if (const std::optional<Color> color = Color::FromHtml(ValueOf(tag.Rest))) {
            style.Color = *color;
            style.Color.a *= opacity;
        }
        return true;
    }
    return tag.Name == "material";
}

class MarkupParser
{
public:
    explicit MarkupParser(const TextStyle& style) : m_Plain(style), m_Current(style) {}

    /// Returns how many units the tag at the start of `text` has, or 0 when it is to be shown as it stands.
    std::size_t TakeTag(std::u16string_view text)
    {
        const std::optional<Tag> tag = ReadTag(text);
        const std::size_t first = m_Units.size();
        if (!tag || !(tag->Closes ? Close(*tag) : Open(*tag))) {
            return 0;
        }
        // Open has already added the first entry of a quad, so this only fills up the rest: a quad
        // tag of 14 units becomes one placeholder and 13 hidden entries.
        m_Units.resize(first + tag->Length, {.Style = m_Current});
        return tag->Length;
    }

    std::size_t TakeCharacter(std::u16string_view text)
    {
        const bool isPair = text.size() > 1 && (text[0] & 0xFC00) == 0xD800 && (text[1] & 0xFC00) == 0xDC00;
        // The pair D83D DE00 gives 0x10000 + 0xF600 = 0x1F600. A half without its partner is kept
        // as a character of its own.
        const char32_t code = isPair ? 0x10000 + ((text[0] & 0x3FFu) << 10 | (text[1] & 0x3FFu)) : text[0];
        m_Units.push_back({.Is = StyledUnit::Role::Character, .Code = code, .Style = m_Current});
        if (isPair) {
            m_Units.push_back({.Style = m_Current});
        }
        return isPair ? 2 : 1;
    }

    std::vector<StyledUnit> TakeUnits() { return std::move(m_Units); }

private:
    bool Open(const Tag& tag)
    {
        // A quad is complete in itself, so it never joins the open tags. Its width is a factor of
        // its height: size 20 and width 2 give a box of 40 by 20.
        if (tag.Name == "quad") {
            const float height = AttributeOr(tag, "size", static_cast<float>(m_Current.Size));
            m_Units.push_back({.Is = StyledUnit::Role::Placeholder,
                               .Style = m_Current,
                               .PlaceholderWidth = height * AttributeOr(tag, "width", 1),
                               .PlaceholderHeight = height});
            return true;
        }
        if (!ApplyTag(tag, m_Plain.Color.a, m_Current)) {
            return false;
        }
        m_Open.push_back(tag);
        return true;
    }

    /// Tags need not nest properly: the style is worked out afresh from those that are still open.
    bool Close(const Tag& tag)
    {
        const auto opening = std::ranges::find(m_Open.rbegin(), m_Open.rend(), tag.Name, &Tag::Name);
        if (opening == m_Open.rend()) {
            return false;
        }
        // The base of a reverse iterator lies one element further on, hence the step. Tags opened
        // later stay open: closing b after b and size=20 leaves size 20 without bold.
        m_Open.erase(std::next(opening).base());
        m_Current = m_Plain;
        for (const Tag& open : m_Open) {
            ApplyTag(open, m_Plain.Color.a, m_Current);
        }
        return true;
    }

    TextStyle m_Plain;
    TextStyle m_Current;
    std::vector<Tag> m_Open;
    std::vector<StyledUnit> m_Units;
};

} // namespace

std::vector<StyledUnit> ParseMarkup(std::u16string_view text, const TextStyle& style, bool richText)
{
    MarkupParser parser(style);
    while (!text.empty()) {
        const std::size_t tagLength = richText && text.front() == u'<' ? parser.TakeTag(text) : 0;
        text.remove_prefix(tagLength > 0 ? tagLength : parser.TakeCharacter(text));
    }
    return parser.TakeUnits();
}

} // namespace engine
