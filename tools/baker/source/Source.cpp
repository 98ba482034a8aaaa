/*
 * Stores a parsed value as a location plus a shared pointer to constant content, so copies and
 * relocated values share one content. A value without content is null, which is why the kind
 * checks test the pointer first. Bool, Integer and Double read through Text, and Text, Items and
 * Entries throw through Fail at the value's own location when the kind does not fit. Without
 * builds a new map and leaves the shared one as it was.
 */
#include "baker/source/Source.h"

#include "base/text/Parse.h"
#include "base/text/Strings.h"

#include <algorithm>

namespace baker {

struct Source::Content
{
    // The order counts: IsScalar takes everything up to Quoted as a scalar, and AppendSignature
    // writes the position as a digit.
    enum class Shape
    {
        Plain,
        Quoted,
        List,
        Map,
    };

    Shape Kind;
    std::string Text;
    List Items;
    Map Entries;
};

Source::Source(Location where) : m_Where(std::move(where)) {}

Source::Source(Location where, std::string text, bool quoted)
    : m_Where(std::move(where)),
      m_Content(std::make_shared<Content>(quoted ? Content::Shape::Quoted : Content::Shape::Plain, std::move(text)))
{}

Source::Source(Location where, List items)
    : m_Where(std::move(where)), m_Content(std::make_shared<Content>(Content::Shape::List, "", std::move(items)))
{}

Source::Source(Location where, Map entries)
    : m_Where(std::move(where)),
      m_Content(std::make_shared<Content>(Content::Shape::Map, "", List(), std::move(entries)))
{}

Source Source::At(Location where) const
{
    Source moved(std::move(where));
    moved.m_Content = m_Content;
    return moved;
}

bool Source::IsScalar() const
{
    return m_Content && m_Content->Kind <= Content::Shape::Quoted;
}

bool Source::IsList() const
{
    return m_Content && m_Content->Kind == Content::Shape::List;
}

bool Source::IsMap() const
{
    return m_Content && m_Content->Kind == Content::Shape::Map;
}

bool Source::IsQuoted() const
{
    return m_Content && m_Content->Kind == Content::Shape::Quoted;
}

bool Source::Is(std::string_view word) const
{
    // A quoted "false" is text and does not match the word false.
    return IsScalar() && !IsQuoted() && m_Content->Text == word;
}

const std::string& Source::Text() const
{
    if (!IsScalar()) {
        // YAML takes an unquoted # after a space as the start of a comment, so `Color: #fff`
        // arrives here as null. Hence the hint about quotes.
        Fail(IsNull() ? "expected a value (a text that starts with # needs quotes)" : "expected a single value");
    }
    return m_Content->Text;
}

bool Source::Bool() const
{
    if (const auto value = TryParse<bool>(Text())) {
        return *value;
    }
    Fail("expected true or false, not '" + Text() + "'");
}

std::int64_t Source::Integer() const
{
    if (const auto value = TryParse<std::int64_t>(Text())) {
        return *value;
    }
    // The hex parser gets the digits without the prefix: "1F" for "0x1F". A sign before the
    // prefix, as in "-0x1F", does not enter this branch.
    if (const auto value = Text().starts_with("0x") ? TryParseHex(Text().substr(2)) : std::nullopt) {
        return static_cast<std::int64_t>(*value);
    }
    Fail("expected an integer, not '" + Text() + "'");
}

double Source::Double() const
{
    if (const auto value = TryParse<double>(Text())) {
        return *value;
    }
    Fail("expected a number, not '" + Text() + "'");
}

const Source::List& Source::Items() const
{
    if (!IsList()) {
        Fail("expected a list");
    }
    return m_Content->Items;
}

Source::List Source::OneOrMany() const
{
    if (IsList()) {
        return Items();
    }
    return IsNull() ? List() : List(1, *this);
}

const Source::Map& Source::Entries() const
{
    // Static, because the caller gets a reference that must outlive this call.
    static const Map kNone;
    if (IsNull()) {
        return kNone;
    }
    if (!IsMap()) {
        Fail("expected a map");
    }
    return m_Content->Entries;
}

Source Source::operator[](std::string_view key) const
{
    // The first entry wins if a key is repeated; the later ones are reached only by walking
    // Entries. A scalar or a list throws here, whereas Has answers false.
    for (const Entry& entry : Entries()) {
        if (entry.Key == key) {
            return entry.Value;
        }
    }
    return Source(m_Where);
}

bool Source::Has(std::string_view key) const
{
    if (IsMap()) {
        for (const Entry& entry : m_Content->Entries) {
            if (entry.Key == key) {
                return true;
            }
        }
    }
    return false;
}

Source Source::Without(std::string_view key) const
{
    if (!Has(key)) {
        return *this;
    }
    Map entries = Entries();
    // Removes every entry with the key, not just the first.
    std::erase_if(entries, [&](const Entry& entry) { return entry.Key == key; });
    return {m_Where, std::move(entries)};
}

void Source::AllowOnly(const std::vector<std::string_view>& keys) const
{
    for (const Entry& entry : Entries()) {
        if (std::ranges::find(keys, entry.Key) == keys.end()) {
            entry.Value.Fail("unknown key '" + entry.Key + "'; expected " + Join(", ", keys));
        }
    }
}

void Source::Fail(const std::string& message) const
{
    throw BakeError(m_Where, message);
}

void Source::AppendSignature(std::string& signature) const
{
    // With a dot for the zero byte, the list [a, b] gives "31a.1b.." and the list [a1b] gives
    // "31a1b..". Without the closing zero both would read "31a1b". A null is the zero byte alone,
    // and the kind digit keeps a quoted text apart from a plain one.
    if (m_Content) {
        signature += static_cast<char>('1' + static_cast<int>(m_Content->Kind));
        signature += m_Content->Text;
        for (const Source& item : m_Content->Items) {
            item.AppendSignature(signature);
        }
        for (const Entry& entry : m_Content->Entries) {
            signature += entry.Key;
            signature += '\1';
            entry.Value.AppendSignature(signature);
        }
    }
    signature += '\0';
}

} // namespace baker
