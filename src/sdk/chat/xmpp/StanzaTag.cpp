#include "sdk/chat/xmpp/StanzaTag.h"

#include "sdk/chat/xmpp/StanzaReaderState.h"

#include <algorithm>
#include <bit>
#include <string>
#include <tuple>
#include <utility>

namespace ZUB::Xmpp {

using namespace Reader;

/// Reads the start tag whose '<' stands at `TokenStart` into `Tag` in one pass, when it stands whole in the bytes
/// and holds only printable ASCII, spaces as blanks and values without '<' or references: what a server
/// writes. Then the scan stands behind it. Any other tag, or one that breaks a rule, is left to the scan that
/// checks every byte, and nothing is read.
bool StanzaParser::State::ReadPlainStartTag()
{
    const char* const data = Data.data();
    const size_t size = Data.size();
    size_t at = TokenStart + 1;
    // The loops run on copies, which the compiler keeps in registers.
    // A name ends at its first byte that is no ASCII byte of a name. Bytes beyond ASCII may stand in a name,
    // but they are checked as UTF-8 by the other scan: here the name ends before them, and no tag goes on so.
    const auto readName = [&](RawName& name) {
        const size_t start = at;
        size_t end = at;
        bool isDone = false;
        // The colons come from the same comparisons that find the name's end, sixteen bytes at a time; only the
        // bytes of a name that runs into the last fifteen of the read are looked at one by one.
        while (end + 16 <= size) {
            unsigned colons = 0;
            const size_t plain = FirstNonName(data + end, colons);
            colons &= (1u << plain) - 1;
            if (colons != 0) {
                if (name.Colon == npos) {
                    name.Colon = end - start + static_cast<size_t>(std::countr_zero(colons));
                    colons &= colons - 1;
                }
                name.HasTwoColons = name.HasTwoColons || colons != 0;
            }
            end += plain;
            if (plain < 16) {
                isDone = true;
                break;
            }
        }
        for (; !isDone && end < size && IsAsciiName(data[end]); ++end) {
            if (data[end] == ':') {
                name.HasTwoColons = name.HasTwoColons || name.Colon != npos;
                name.Colon = name.Colon == npos ? end - start : name.Colon;
            }
        }
        at = end;
        name.Text = std::string_view(data + start, end - start);
    };
    // Most tags have one space between attributes and none around the '='.
    const auto skipSpaces = [&] {
        while (at < size && data[at] == ' ') {
            ++at;
        }
    };
    Tag.Clear();
    if (at >= size || !Has(data[at], kNameStart)) {
        return false;
    }
    readName(Tag.Name);
    while (true) {
        if (at >= size) {
            return false;
        }
        if (data[at] == '>') {
            Scan = at + 1;
            break;
        }
        if (data[at] == '/') {
            if (at + 1 >= size || data[at + 1] != '>') {
                return false;
            }
            Tag.IsEmpty = true;
            Scan = at + 2;
            break;
        }
        if (data[at] != ' ') {
            return false;
        }
        ++at;
        skipSpaces();
        if (at >= size) {
            return false;
        }
        if (data[at] == '>' || data[at] == '/') {
            continue;
        }
        if (!Has(data[at], kNameStart)) {
            return false;
        }
        RawAttribute& attribute = Tag.Add();
        readName(attribute.Name);
        if (at < size && data[at] != '=') {
            skipSpaces();
        }
        if (at >= size || data[at] != '=') {
            return false;
        }
        ++at;
        if (at < size && data[at] == ' ') {
            skipSpaces();
        }
        if (at >= size || (data[at] != '"' && data[at] != '\'')) {
            return false;
        }
        const char quote = data[at];
        const size_t start = at + 1;
        size_t end = start;
        // The value ends at its quote; any other stop, or the end of the bytes, leaves the tag to the other scan.
        while (true) {
            if (end + 16 > size) {
                while (end < size && data[end] != quote && static_cast<unsigned char>(data[end]) >= 0x20 &&
                       static_cast<unsigned char>(data[end]) < 0x80 && data[end] != '<' && data[end] != '&') {
                    ++end;
                }
                if (end >= size) {
                    return false;
                }
                break;
            }
            const size_t plain =
                quote == '"' ? FirstStop<'"', '<', '&'>(data + end) : FirstStop<'\'', '<', '&'>(data + end);
            end += plain;
            if (plain < 16) {
                break;
            }
        }
        if (data[end] != quote) {
            return false;
        }
        attribute.Value = std::string_view(data + start, end - start);
        at = end + 1;
        const std::string_view text = attribute.Name.Text;
        attribute.IsDeclaration = IsDeclaration(text);
        if (attribute.IsDeclaration) {
            ++Tag.Declarations;
        } else if (const size_t colon = attribute.Name.Colon; colon != npos) {
            // "xml:" and a local name other than "xmlns", as "xml:lang", is the one prefix that needs no scope.
            const std::string_view local(text.data() + colon + 1, text.size() - colon - 1);
            const bool isXml = colon == 3 && text[0] == 'x' && text[1] == 'm' && text[2] == 'l';
            Tag.HasOtherPrefix =
                Tag.HasOtherPrefix || !isXml || attribute.Name.HasTwoColons || local.empty() || local == "xmlns";
        }
    }
    Where = ScanMode::Text;
    return true;
}

/// Reads a whole start tag into `Tag`, as a tree parser would: a name, then attributes each after a blank, each
/// a name, '=' and a quoted value, blanks allowed around the '='.
bool StanzaParser::State::ReadStartTag(std::string_view tag)
{
    Tag.Clear();
    size_t at = 1;
    if (!Has(tag[at], kNameStart)) {
        return FailFormed("a tag without a name");
    }
    // The tag ends in '>', which is no name byte and no blank, so neither loop runs past it.
    const auto readName = [&tag, &at] {
        RawName name;
        const size_t start = at;
        size_t end = at;
        uint8_t seen = 0;
        for (uint8_t bits = 0; ((bits = kClasses[static_cast<unsigned char>(tag[end])]) & kName) != 0; ++end) {
            seen |= bits;
        }
        at = end;
        name.Text = tag.substr(start, end - start);
        if ((seen & kColon) != 0) {
            name.Colon = name.Text.find(':');
            name.HasTwoColons = name.Text.find(':', name.Colon + 1) != npos;
        }
        return name;
    };
    const auto skipBlanks = [&tag, &at] {
        while (IsBlank(tag[at])) {
            ++at;
        }
    };
    Tag.Name = readName();
    if (!IsBlank(tag[at]) && tag[at] != '/' && tag[at] != '>') {
        return FailFormed("a start tag that is broken");
    }
    while (true) {
        skipBlanks();
        const char c = tag[at];
        if (c == '>') {
            return at == tag.size() - 1 || FailFormed("a start tag that is broken");
        }
        if (c == '/') {
            Tag.IsEmpty = true;
            return at == tag.size() - 2 || FailFormed("a start tag that is broken");
        }
        if (!Has(c, kNameStart)) {
            return FailFormed("a start tag that is broken");
        }
        const RawName name = readName();
        skipBlanks();
        if (tag[at] != '=') {
            return FailFormed("an attribute without a value");
        }
        ++at;
        skipBlanks();
        const char quote = tag[at];
        if (quote != '"' && quote != '\'') {
            return FailFormed("an attribute's value without quotes");
        }
        const size_t end = tag.find(quote, at + 1);
        if (end == npos) {
            return FailFormed("an attribute's value without its end");
        }
        RawAttribute& attribute = Tag.Add();
        attribute.Name = name;
        attribute.Value = tag.substr(at + 1, end - at - 1);
        const std::string_view text = name.Text;
        attribute.IsDeclaration = IsDeclaration(text);
        if (attribute.IsDeclaration) {
            ++Tag.Declarations;
        } else if (name.Colon != npos) {
            const std::string_view local = text.substr(name.Colon + 1);
            Tag.HasOtherPrefix = Tag.HasOtherPrefix || text.substr(0, name.Colon) != "xml" || name.HasTwoColons ||
                                 local.empty() || local == "xmlns";
        }
        at = end + 1;
        if (Has(tag[at], kNameStart)) {
            return FailFormed("attributes without a blank between them");
        }
    }
}

/// Fills the element from `Tag`, each name resolved in the scope of its declarations, which stay declared.
bool StanzaParser::State::Build(Element& element)
{
    if (Tag.Declarations > 0) {
        for (const RawAttribute& attribute : Tag.Attributes()) {
            if (attribute.IsDeclaration) {
                const std::string_view name = attribute.Name.Text;
                if (name == "xmlns:") {
                    return Fail("a name that namespaces do not allow");
                }
                if (!Decode(Uri, attribute.Value)) {
                    return false;
                }
                const std::string_view prefix = name.size() == 5 ? std::string_view() : name.substr(6);
                Names.Declare(prefix, Uri);
                Cost += StanzaParser::kAttributeCost + prefix.size() + Uri.size();
            }
        }
    }
    std::string_view local = Tag.Name.Text;
    std::string_view resolved;
    if (Tag.Name.Colon == npos && !local.empty()) {
        // An element's name without a prefix, as nearly all are: in the innermost default namespace.
        const std::string* declared = Names.FindDefault();
        resolved = declared ? std::string_view(*declared) : std::string_view();
    } else if (!Resolve(Tag.Name, true, local, resolved)) {
        return false;
    }
    SetName(element.Name, local);
    SetName(element.Namespace, resolved);
    const std::span<const RawAttribute> attributes = Tag.Attributes();
    const size_t count = attributes.size() - Tag.Declarations;
    if (count == 0 || Tag.HasOtherPrefix) {
        element.Attributes.clear();
    }
    if (count == 0) {
        return true;
    }
    if (Tag.HasOtherPrefix) {
        element.Attributes.reserve(count);
        return BuildResolvedAttributes(element);
    }
    // In an element that is dropped each attribute is only checked, and read over the one before.
    if (!IsDropping) {
        element.Attributes.reserve(count);
    }
    // Without other prefixes an attribute's key is its name as written, "xml:lang" too. The attributes are
    // written over those that the element held before, and the rest of those dropped.
    size_t used = 0;
    const auto keep = [&element, &used] {
        element.Attributes.erase(element.Attributes.begin() + static_cast<std::ptrdiff_t>(used),
                                 element.Attributes.end());
    };
    const bool isMany = count > kFewAttributes;
    if (isMany) {
        Keys.clear();
        for (const RawAttribute& attribute : attributes) {
            if (!attribute.IsDeclaration) {
                Keys.push_back(attribute.Name.Text);
            }
        }
        if (HasTwice()) {
            keep();
            return Fail("an attribute stands twice");
        }
    }
    for (size_t i = 0; i < attributes.size(); ++i) {
        const RawAttribute& attribute = attributes[i];
        if (attribute.IsDeclaration) {
            continue;
        }
        for (size_t j = 0; !isMany && j < i; ++j) {
            if (IsSame(attributes[j].Name.Text, attribute.Name.Text)) {
                keep();
                return Fail("an attribute stands twice");
            }
        }
        if (used == element.Attributes.size()) {
            element.Attributes.emplace_back();
        }
        auto& [key, value] = element.Attributes[used];
        used += IsDropping ? 0 : 1;
        SetName(key, attribute.Name.Text);
        if (!Decode(value, attribute.Value)) {
            keep();
            return false;
        }
    }
    keep();
    return true;
}

/// The attributes of a tag where some name has a prefix that is resolved: such an attribute's key is its local
/// name.
bool StanzaParser::State::BuildResolvedAttributes(Element& element)
{
    const bool isMany = Tag.Attributes().size() - Tag.Declarations > kFewAttributes;
    for (const RawAttribute& attribute : Tag.Attributes()) {
        if (attribute.IsDeclaration) {
            continue;
        }
        std::string_view key;
        std::string_view attributeNs;
        if (!Resolve(attribute.Name, false, key, attributeNs)) {
            return false;
        }
        std::string fullKey;
        if (attributeNs == kXmlNamespace) {
            fullKey.append("xml:").append(key);
            key = fullKey;
        }
        if (!isMany && element.HasAttribute(key)) {
            return Fail("an attribute stands twice");
        }
        if (!AddAttribute(element, key, attribute.Value)) {
            return false;
        }
    }
    if (isMany) {
        Keys.clear();
        for (const auto& [key, value] : element.Attributes) {
            Keys.push_back(key);
        }
        if (HasTwice()) {
            return Fail("an attribute stands twice");
        }
    }
    return true;
}

/// Whether a name stands twice in `Keys`, which it sorts.
bool StanzaParser::State::HasTwice()
{
    std::ranges::sort(Keys);
    return std::ranges::adjacent_find(Keys) != Keys.end();
}

bool StanzaParser::State::AddAttribute(Element& element, std::string_view key, std::string_view value)
{
    if (!TagNeedsDecoding) {
        element.Attributes.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                                        std::forward_as_tuple(value));
        return true;
    }
    return Decode(element.Attributes.emplace_back(std::string(key), std::string()).second, value);
}

/// An attribute's value, decoded; most are copied as they stand.
[[gnu::always_inline]] bool StanzaParser::State::Decode(std::string& out, std::string_view raw)
{
    if (!TagNeedsDecoding) {
        SetText(out, raw);
        return true;
    }
    out.clear();
    return AppendValue(out, raw) || Fail(kBadReference);
}

/// The namespace of a name and its local part; false, after a failure, for an undeclared prefix. A name without
/// a prefix is in the default namespace if it is an element's, and in none if it is an attribute's.
bool StanzaParser::State::Resolve(const RawName& written, bool isElement, std::string_view& local, std::string_view& ns)
{
    const std::string_view name = written.Text;
    const size_t colon = written.Colon;
    if (colon == npos && isElement && !name.empty()) {
        // An element's name without a prefix, as nearly all are: in the innermost default namespace.
        local = name;
        const std::string* declared = Names.FindDefault();
        ns = declared ? std::string_view(*declared) : std::string_view();
        return true;
    }
    const std::string_view prefix = colon == npos ? std::string_view() : name.substr(0, colon);
    local = colon == npos ? name : name.substr(colon + 1);
    if (local.empty() || written.HasTwoColons || (colon != npos && prefix.empty()) ||
        (!isElement && local == "xmlns")) {
        return Fail("a name that namespaces do not allow");
    }
    ns = {};
    if (colon == npos && !isElement) {
        return true;
    }
    if (prefix == "xml") {
        ns = kXmlNamespace;
        return true;
    }
    if (const std::string* declared = Names.Find(prefix)) {
        ns = *declared;
        return true;
    }
    return prefix.empty() || Fail("unbound prefix");
}

/// Names an element whose tag is over its room, for what is told of a stanza dropped: its local name, and the
/// namespace that its prefix has outside it, none when nothing outside declares it. Nothing of the tag is resolved.
void StanzaParser::State::NameUnresolved(Element& element) const
{
    const std::string_view name = Tag.Name.Text;
    const size_t colon = Tag.Name.Colon;
    const std::string_view prefix = colon == npos ? std::string_view() : name.substr(0, colon);
    const std::string* declared = colon == npos ? Names.FindDefault() : Names.Find(prefix);
    element.Name = colon == npos ? name : name.substr(colon + 1);
    element.Namespace = prefix == "xml" ? kXmlNamespace : declared ? std::string_view(*declared) : std::string_view();
    element.Attributes.clear();
}

} // namespace ZUB::Xmpp
