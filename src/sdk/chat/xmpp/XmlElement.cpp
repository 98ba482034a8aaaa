#include "sdk/chat/xmpp/XmlElement.h"

#include "base/text/ByteMarks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace ZUB::Xmpp {
namespace {

const std::string& Empty()
{
    static const std::string empty;
    return empty;
}

/// What a byte needs inside character data or an attribute value: nothing, an entity, or to be dropped.
enum class Need : uint8_t
{
    Nothing,
    Entity,
    Drop,
};

/// Which bytes need more than a copy, in character data (`false`) or in attribute values (`true`).
constexpr std::array<Need, 256> NeedsOf(bool isAttribute)
{
    std::array<Need, 256> needs{};
    for (int byte = 0; byte < 0x20; ++byte) {
        // Control characters have no place in XML 1.0; dropping them keeps the stream well formed.
        needs[byte] = Need::Drop;
    }
    // A carriage return would be read as a line feed; quotes and blanks matter only inside an attribute.
    for (const char c : std::string_view("&<>\r")) {
        needs[static_cast<unsigned char>(c)] = Need::Entity;
    }
    for (const char c : std::string_view("\t\n\"'")) {
        needs[static_cast<unsigned char>(c)] = isAttribute ? Need::Entity : Need::Nothing;
    }
    return needs;
}

constexpr std::array<Need, 256> kTextNeeds = NeedsOf(false);
constexpr std::array<Need, 256> kAttributeNeeds = NeedsOf(true);

std::string_view EntityOf(char c)
{
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '\r':
        return "&#13;";
    case '"':
        return "&quot;";
    case '\'':
        return "&apos;";
    case '\t':
        return "&#9;";
    default:
        return "&#10;";
    }
}

/// Whether an attribute's value goes in as it stands. Words without a byte below a space, beyond ASCII or among the
/// escaped ones are passed eight bytes at a time; from the first word with one on, each byte is looked up.
bool IsPlainValue(std::string_view value)
{
    size_t at = 0;
    while (at + 8 <= value.size() &&
           base::MarkStops<'&', '<', '>', '"', '\''>(base::LoadWord(value.data() + at)) == 0) {
        at += 8;
    }
    return std::ranges::none_of(value.substr(at),
                                [](char c) { return kAttributeNeeds[static_cast<unsigned char>(c)] != Need::Nothing; });
}

/// About the length of the element as XML, before escapes, so that it is written without growing more than once.
size_t WrittenSize(const Element& element)
{
    size_t size = 2 * element.Name.size() + element.Namespace.size() + element.Text.size() + 16;
    for (const auto& [key, value] : element.Attributes) {
        size += key.size() + value.size() + 4;
    }
    for (const Element& child : element.Children) {
        size += WrittenSize(child);
    }
    return size;
}

} // namespace

void AppendEscaped(std::string& out, std::string_view text, bool isAttribute)
{
    // Most text needs no entity at all, so it is copied in runs between the bytes that do, skipped eight bytes at a
    // time; quotes matter only in an attribute.
    const std::array<Need, 256>& needs = isAttribute ? kAttributeNeeds : kTextNeeds;
    size_t plain = 0;
    for (size_t i = 0; i < text.size();) {
        if (i + 8 <= text.size()) {
            const uint64_t word = base::LoadWord(text.data() + i);
            const size_t run = base::FirstMark(isAttribute ? base::MarkStops<'&', '<', '>', '"', '\''>(word)
                                                           : base::MarkStops<'&', '<', '>'>(word));
            i += run;
            if (run == 8) {
                continue;
            }
        }
        const Need need = needs[static_cast<unsigned char>(text[i])];
        if (need != Need::Nothing) {
            out.append(text.substr(plain, i - plain));
            if (need == Need::Entity) {
                out += EntityOf(text[i]);
            }
            plain = i + 1;
        }
        ++i;
    }
    out.append(text.substr(plain));
}

void AppendAttribute(std::string& out, std::string_view name, std::string_view value)
{
    // ` name="value"` goes in as one piece when the value needs no entity, as most do.
    std::array<char, 128> piece; // NOLINT(cppcoreguidelines-pro-type-member-init): written before it is read
    const bool isPlain = name.size() + value.size() + 4 <= piece.size() && IsPlainValue(value);
    if (!isPlain) {
        out += ' ';
        out.append(name);
        out += "=\"";
        AppendEscaped(out, value, true);
        out += '"';
        return;
    }
    piece[0] = ' ';
    std::memcpy(piece.data() + 1, name.data(), name.size());
    size_t size = name.size() + 1;
    piece[size++] = '=';
    piece[size++] = '"';
    if (!value.empty()) {
        std::memcpy(piece.data() + size, value.data(), value.size());
        size += value.size();
    }
    piece[size++] = '"';
    out.append(piece.data(), size);
}

void AppendTextChild(std::string& out, std::string_view name, std::string_view text)
{
    out += '<';
    out.append(name);
    if (text.empty()) {
        out += "/>";
        return;
    }
    out += '>';
    AppendEscaped(out, text, false);
    out += "</";
    out.append(name);
    out += '>';
}

bool Element::HasAttribute(std::string_view name) const
{
    return std::ranges::any_of(Attributes, [name](const auto& attribute) { return attribute.first == name; });
}

const std::string& Element::Attribute(std::string_view name) const
{
    for (const auto& [key, value] : Attributes) {
        if (key == name) {
            return value;
        }
    }
    return Empty();
}

Element& Element::SetAttribute(std::string_view name, std::string value)
{
    for (auto& [key, old] : Attributes) {
        if (key == name) {
            old = std::move(value);
            return *this;
        }
    }
    Attributes.emplace_back(std::string(name), std::move(value));
    return *this;
}

const Element* Element::Child(std::string_view name, std::string_view ns) const
{
    for (const Element& child : Children) {
        if (child.Name == name && (ns.empty() || child.Namespace == ns)) {
            return &child;
        }
    }
    return nullptr;
}

Element* Element::Child(std::string_view name, std::string_view ns)
{
    return const_cast<Element*>(static_cast<const Element*>(this)->Child(name, ns));
}

const std::string& Element::ChildText(std::string_view name, std::string_view ns) const
{
    const Element* child = Child(name, ns);
    return child ? child->Text : Empty();
}

Element& Element::Add(Element child)
{
    if (child.Namespace.empty()) {
        child.Namespace = Namespace;
    }
    Children.push_back(std::move(child));
    return Children.back();
}

Element& Element::Add(std::string name, std::string ns)
{
    return Add(Element(std::move(name), std::move(ns)));
}

Element& Element::AddText(std::string name, std::string text, std::string ns)
{
    Element& child = Add(std::move(name), std::move(ns));
    child.Text = std::move(text);
    return child;
}

std::string Element::ToXml(std::string_view parentNamespace) const
{
    std::string out;
    out.reserve(WrittenSize(*this));
    Write(out, parentNamespace);
    return out;
}

void Element::Write(std::string& out, std::string_view parentNamespace) const
{
    out += '<';
    out += Name;
    if (Namespace != parentNamespace) {
        out += " xmlns=\"";
        AppendEscaped(out, Namespace, true);
        out += '"';
    }
    for (const auto& [key, value] : Attributes) {
        AppendAttribute(out, key, value);
    }
    if (Text.empty() && Children.empty()) {
        out += "/>";
        return;
    }
    out += '>';
    AppendEscaped(out, Text, false);
    for (const Element& child : Children) {
        child.Write(out, Namespace);
    }
    out += "</";
    out += Name;
    out += '>';
}

} // namespace ZUB::Xmpp
