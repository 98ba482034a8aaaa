#include "sdk/chat/xmpp/XmlElement.h"

#include <algorithm>

namespace ZUB::Xmpp {
namespace {

const std::string& Empty()
{
    static const std::string empty;
    return empty;
}

} // namespace

void AppendEscaped(std::string& out, std::string_view text, bool isAttribute)
{
    for (const char c : text) {
        // Quotes and blanks matter only inside an attribute; a carriage return would be read as a line feed.
        const char* entity = nullptr;
        switch (c) {
        case '&':
            entity = "&amp;";
            break;
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        case '\r':
            entity = "&#13;";
            break;
        case '"':
            entity = isAttribute ? "&quot;" : nullptr;
            break;
        case '\'':
            entity = isAttribute ? "&apos;" : nullptr;
            break;
        case '\t':
            entity = isAttribute ? "&#9;" : nullptr;
            break;
        case '\n':
            entity = isAttribute ? "&#10;" : nullptr;
            break;
        default:
            break;
        }
        if (entity) {
            out += entity;
        } else if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n') {
            // Other control characters have no place in XML 1.0; dropping them keeps the stream well formed.
            out += c;
        }
    }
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

void Element::RemoveAttribute(std::string_view name)
{
    std::erase_if(Attributes, [name](const auto& attribute) { return attribute.first == name; });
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
        out += ' ';
        out += key;
        out += "=\"";
        AppendEscaped(out, value, true);
        out += '"';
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
