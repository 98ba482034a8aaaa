#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ZUB::Xmpp {

/// One element of an XMPP stream with its namespace, attributes, text and children: stanzas and everything inside
/// them. A value; any thread.
///
/// The namespace is the element's own, resolved. `ToXml` writes an `xmlns` only where it differs from the parent's, so
/// a stanza in "jabber:client" is written without one.
class Element
{
public:
    Element() = default;
    explicit Element(std::string name, std::string ns = "") : Name(std::move(name)), Namespace(std::move(ns)) {}

    std::string Name;
    std::string Namespace;
    std::vector<std::pair<std::string, std::string>> Attributes;
    /// The character data directly inside, joined.
    std::string Text;
    std::vector<Element> Children;

    bool IsEmpty() const { return Name.empty(); }
    bool Is(std::string_view name, std::string_view ns) const { return Name == name && Namespace == ns; }

    bool HasAttribute(std::string_view name) const;
    /// Empty text when the attribute is missing.
    const std::string& Attribute(std::string_view name) const;
    /// Replaces an attribute of that name, or adds one at the end.
    Element& SetAttribute(std::string_view name, std::string value);

    /// The first child of that name, and of that namespace unless it is empty; none when there is no such child.
    const Element* Child(std::string_view name, std::string_view ns = "") const;
    Element* Child(std::string_view name, std::string_view ns = "");
    /// The text of the first such child; empty text when there is none.
    const std::string& ChildText(std::string_view name, std::string_view ns = "") const;
    /// Appends a child; one without a namespace of its own takes this element's.
    Element& Add(Element child);
    Element& Add(std::string name, std::string ns = "");
    /// Appends a child that holds only `text`.
    Element& AddText(std::string name, std::string text, std::string ns = "");

    /// The element as XML text, with `parentNamespace` taken as given.
    std::string ToXml(std::string_view parentNamespace = "jabber:client") const;

private:
    void Write(std::string& out, std::string_view parentNamespace) const;
};

/// Writes text as XML character data, or as an attribute value in double quotes, which escapes quotes too.
void AppendEscaped(std::string& out, std::string_view text, bool isAttribute = true);

// A stanza that goes out often is written straight as text, as `Element::ToXml` would write it, without a tree of
// strings first: "<name", its attributes, '>', its children, "</name>".

/// Writes ` name="value"` into a start tag.
void AppendAttribute(std::string& out, std::string_view name, std::string_view value);
/// Writes a child that holds only `text`, in its parent's namespace.
void AppendTextChild(std::string& out, std::string_view name, std::string_view text);

} // namespace ZUB::Xmpp
