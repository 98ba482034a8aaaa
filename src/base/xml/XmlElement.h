#pragma once

#include "base/containers/OrderedMap.h"
#include "base/text/FormatError.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

/// An XML element with all that is inside it, as a plain value.
///
/// Names keep their prefixes, and "xmlns" is an attribute like any other. An element's pieces of text are joined
/// into one, which is written before its children. Entities of a document type are never expanded.
struct XmlElement
{
    XmlElement() = default;
    explicit XmlElement(std::string name, std::string text = "") : Name(std::move(name)), Text(std::move(text)) {}

    /// The root of a document. Throws FormatError.
    static XmlElement Parse(std::string_view document);
    static std::optional<XmlElement> TryParse(std::string_view document);

    /// On one line, without a declaration.
    std::string ToString() const;
    /// With a declaration, and indented.
    std::string ToDocument() const;

    bool HasAttribute(std::string_view name) const { return Attributes.contains(name); }
    std::string Attribute(std::string_view name, std::string_view fallback = "") const;
    /// Returns this element.
    XmlElement& SetAttribute(std::string_view name, std::string_view value);

    /// The first child of that name, or null.
    const XmlElement* Child(std::string_view name) const;
    XmlElement* Child(std::string_view name);
    std::vector<const XmlElement*> ChildrenNamed(std::string_view name) const;
    /// The text of the first child of that name, or "".
    std::string ChildText(std::string_view name) const;
    /// Returns the new child, which stays where it is until the next is added.
    XmlElement& AddChild(XmlElement child);

    bool operator==(const XmlElement&) const = default;

    std::string Name;
    OrderedMap<std::string, std::string> Attributes;
    std::string Text;
    std::vector<XmlElement> Children;
};

/// Makes a text safe between tags and in attribute values.
std::string EscapeXml(std::string_view text);

} // namespace base
