#include "base/xml/XmlElement.h"

#include "base/text/Format.h"
#include "base/text/Strings.h"

#include <pugixml.hpp>

#include <algorithm>

namespace base {
namespace {

/// Copying, writing and freeing an element recurse, so the depth of outside input must be limited.
constexpr int kMaxDepth = 256;

// The root has depth 1, so 256 levels pass and the next one throws. The check comes before the
// element is built.
XmlElement Convert(const pugi::xml_node& node, int depth)
{
    if (depth > kMaxDepth) {
        throw FormatError("The XML is nested too deeply.");
    }
    XmlElement element(node.name());
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        // A repeated attribute overwrites the earlier one, so the last value stays.
        element.SetAttribute(attribute.name(), attribute.value());
    }
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_element) {
            element.AddChild(Convert(child, depth + 1));
        } else {
            // With the flags that Parse uses, these are text and CDATA, as pugixml drops comments.
            // "a<b/>c" gives the text "ac".
            element.Text += child.value();
        }
    }
    return element;
}

/// The element's text as it is written. A reader drops a text of blanks that stands beside children, so those
/// blanks are written as references.
std::string EscapedText(const XmlElement& element)
{
    std::string text = EscapeXml(element.Text);
    // EscapeXml has already turned tabs and line breaks into references, so spaces are the only
    // blanks left to test for.
    if (!element.Children.empty() && !text.empty() && text.find_first_not_of(' ') == std::string::npos) {
        return Repeat("&#32;", text.size());
    }
    return text;
}

/// With a depth, children go on lines of their own, unless that would change the element's text. The layout follows
/// the text that is written, not the one held, so that writing what was read gives the same document again.
void Write(const XmlElement& element, std::optional<size_t> depth, std::string& out)
{
    out += '<' + element.Name;
    for (const auto& [name, value] : element.Attributes) {
        out += Concat(' ', name, "=\"", EscapeXml(value), '"');
    }
    const std::string text = EscapedText(element);
    if (text.empty() && element.Children.empty()) {
        out += "/>";
        return;
    }
    out += '>' + text;
    const bool indented = depth && text.empty();
    for (const XmlElement& child : element.Children) {
        out += indented ? '\n' + Repeat("  ", *depth + 1) : "";
        // Below an element with text the depth is gone, so the whole subtree stays on one line,
        // however deep it goes.
        Write(child, indented ? std::optional(*depth + 1) : std::nullopt, out);
    }
    out += indented ? '\n' + Repeat("  ", *depth) : "";
    out += Concat("</", element.Name, '>');
}

} // namespace

XmlElement XmlElement::Parse(std::string_view document)
{
    pugi::xml_document tree;
    // parse_ws_pcdata_single keeps a text of blanks only where it is the sole content of its
    // element, so the indentation between children does not end up in Text.
    const pugi::xml_parse_result result = tree.load_buffer(
        document.data(), document.size(), pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
    // pugixml also reports a document without any element as an error, so document_element() is
    // not null below.
    if (!result) {
        throw FormatError(Format("Malformed XML at byte {0}: {1}.", result.offset, result.description()));
    }
    // pugixml itself accepts several elements at the top level.
    if (tree.document_element().next_sibling()) {
        throw FormatError("The XML has more than one root.");
    }
    return Convert(tree.document_element(), 1);
}

std::optional<XmlElement> XmlElement::TryParse(std::string_view document)
{
    try {
        return Parse(document);
    } catch (const FormatError&) {
        // Other exceptions, such as a failed allocation, still reach the caller.
        return std::nullopt;
    }
}

std::string XmlElement::ToString() const
{
    std::string text;
    Write(*this, std::nullopt, text);
    return text;
}

std::string XmlElement::ToDocument() const
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    Write(*this, 0, text);
    return text + '\n';
}

std::string XmlElement::Attribute(std::string_view name, std::string_view fallback) const
{
    return Attributes.GetOr(name, std::string(fallback));
}

XmlElement& XmlElement::SetAttribute(std::string_view name, std::string_view value)
{
    Attributes[std::string(name)] = value;
    return *this;
}

const XmlElement* XmlElement::Child(std::string_view name) const
{
    // Names are compared whole and by case, prefix included: "b" does not find "x:b".
    const auto found = std::ranges::find(Children, name, &XmlElement::Name);
    return found == Children.end() ? nullptr : &*found;
}

XmlElement* XmlElement::Child(std::string_view name)
{
    // as_const picks the const overload; without it this would call itself. Casting const away is
    // allowed because this element is not const here.
    return const_cast<XmlElement*>(std::as_const(*this).Child(name));
}

// The pointers lead into Children, in document order, and hold only until that vector changes.
std::vector<const XmlElement*> XmlElement::ChildrenNamed(std::string_view name) const
{
    std::vector<const XmlElement*> found;
    for (const XmlElement& child : Children) {
        if (child.Name == name) {
            found.push_back(&child);
        }
    }
    return found;
}

std::string XmlElement::ChildText(std::string_view name) const
{
    const XmlElement* child = Child(name);
    // A missing child and one without text look the same here; Child() tells them apart.
    return child ? child->Text : "";
}

XmlElement& XmlElement::AddChild(XmlElement child)
{
    // Growing the vector may move all the children, which invalidates pointers and references to
    // them obtained before.
    return Children.emplace_back(std::move(child));
}

std::string EscapeXml(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&apos;";
            break;
        case '\t':
        case '\n':
        case '\r':
            // Written as "&#9;", "&#10;" and "&#13;". A reader would turn the bare characters into
            // spaces in an attribute value, and a bare carriage return into a line feed in text.
            escaped += Concat("&#", int{c}, ';');
            break;
        default:
            // XML has no way to write the other control characters.
            if (static_cast<unsigned char>(c) >= ' ') {
                // The cast to unsigned lets the bytes of UTF-8 sequences through; where char is
                // signed they are negative and would be dropped.
                escaped += c;
            }
        }
    }
    return escaped;
}

} // namespace base
