#pragma once

// The stream reader as it first stood: a scanner that cuts the stream into its top-level elements, each then read
// whole by a tree parser and its names resolved afterwards. The chat's fuzz target reads every input with both and
// expects the same elements, so that the one-pass reader keeps exactly the rules of this one.

#include "sdk/chat/xmpp/StanzaMarkup.h"
#include "sdk/chat/xmpp/StanzaParser.h"

#include <pugixml.hpp>
#include <utf8.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fuzz::tree {

using ZUB::Xmpp::Element;
using ZUB::Xmpp::ScanMode;
using Event = ZUB::Xmpp::StanzaParser::Event;
constexpr size_t kMaxElementBytes = ZUB::Xmpp::StanzaParser::kMaxElementBytes;
constexpr int kMaxDepth = ZUB::Xmpp::StanzaParser::kMaxDepth;
constexpr size_t kElementCost = ZUB::Xmpp::StanzaParser::kElementCost;
constexpr size_t kAttributeCost = ZUB::Xmpp::StanzaParser::kAttributeCost;

constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
constexpr size_t npos = std::string::npos;

/// Declared prefixes, innermost last; the empty prefix is the default namespace.
using Scope = std::vector<std::pair<std::string, std::string>>;

inline bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/// Whether the bytes are UTF-8 of XML characters only; references are checked where they stand.
inline bool IsXmlText(std::string_view bytes)
{
    // Eight bytes at a time while all are printable ASCII, which is nearly every stanza: a byte below 0x20 or from
    // 0x80 on sets its high bit in the mask.
    constexpr uint64_t kOnes = 0x0101010101010101;
    constexpr uint64_t kHighs = 0x8080808080808080;
    size_t start = 0;
    for (; start + 8 <= bytes.size(); start += 8) {
        uint64_t word = 0;
        std::memcpy(&word, bytes.data() + start, 8);
        if (((word - 0x20 * kOnes) | word) & kHighs) {
            break;
        }
    }
    bytes.remove_prefix(start);
    bool isAscii = true;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            return false;
        }
        isAscii = isAscii && byte < 0x80;
    }
    if (isAscii) {
        return true;
    }
    // U+FFFE and U+FFFF are UTF-8 too, but no XML characters.
    return utf8::is_valid(bytes.begin(), bytes.end()) && bytes.find("\xEF\xBF\xBE") == npos &&
           bytes.find("\xEF\xBF\xBF") == npos;
}

/// How many bytes at the end of the text begin a character of several bytes that lacks the rest: a lead byte and
/// the continuation bytes after it, fewer than the lead asks for.
inline size_t CutCharacter(std::string_view text)
{
    for (size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80) {
            continue;
        }
        const size_t needs = byte >= 0xF0 && byte <= 0xF7   ? 4
                             : byte >= 0xE0 && byte <= 0xEF ? 3
                             : byte >= 0xC0 && byte <= 0xDF ? 2
                                                            : 0;
        return back < needs ? back : 0;
    }
    return 0;
}

/// Where the first '<', or '&' when `withReferences`, stands; npos when there is none.
inline size_t FindMarkup(std::string_view text, bool withReferences)
{
    if (!withReferences) {
        return text.find('<');
    }
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<' || text[i] == '&') {
            return i;
        }
    }
    return npos;
}

struct TreeState
{
    explicit TreeState(size_t maxCost) : MaxCost(maxCost) {}

    /// Whether the element of the last `Convert` held a tag with more attributes than the bound could ever hold,
    /// which is dropped with its element, whose content is not resolved.
    bool MetUnresolved = false;
    bool IsReadingStream = false;

    /// The most that a top-level element may cost.
    size_t MaxCost;
    /// The bytes from the element in the making on, or from where scanning goes on.
    std::string Buffer;
    size_t Scan = 0;
    ScanMode Where = ScanMode::Text;
    char Quote = 0;
    bool IsEndTag = false;
    size_t TagStart = 0;
    /// Where the element in the making begins.
    size_t ElementStart = 0;
    /// 0 before the stream's tag, 1 between the stream's elements, more inside one.
    int Depth = 0;
    bool IsStreamDone = false;
    Scope StreamScope;
    std::string Failure;

    void Fail(std::string reason)
    {
        if (Failure.empty()) {
            Failure = std::move(reason);
        }
    }

    /// Scans what came, handing out what is whole; false once the stream is broken.
    bool Run(std::vector<Event>& events)
    {
        while (Scan < Buffer.size() && Failure.empty()) {
            if (!Step(events)) {
                break;
            }
        }
        Compact();
        return Failure.empty();
    }

    /// One step of the scanner; false when it needs more bytes.
    bool Step(std::vector<Event>& events)
    {
        const std::string_view rest = std::string_view(Buffer).substr(Scan);
        switch (Where) {
        case ScanMode::Text:
            return StepText(rest);
        case ScanMode::Tag:
            return StepTag(rest, events);
        case ScanMode::Comment:
        case ScanMode::CData:
        case ScanMode::Instruction:
            return SkipPast(rest);
        }
        return false;
    }

    bool StepText(std::string_view rest)
    {
        // A text goes on after each of its references, so it is scanned on here rather than in a step of its own.
        for (;;) {
            const size_t open = FindMarkup(rest, Depth >= 2);
            const std::string_view text = rest.substr(0, open);
            // Outside the stream's elements only blanks may stand; between them any XML character is left alone.
            if (Depth == 0 && !std::ranges::all_of(text, IsBlank)) {
                Fail("there is text outside the stream");
                return false;
            }
            const size_t cut = Depth == 1 && open == npos ? CutCharacter(text) : 0;
            if (Depth == 1 && !IsXmlText(text.substr(0, text.size() - cut))) {
                Fail("the stream holds bytes that are no UTF-8 or no XML characters");
                return false;
            }
            if (open == npos) {
                // A character whose bytes came only in part waits for the rest.
                Scan = Buffer.size() - cut;
                return false;
            }
            Scan += open;
            if (rest[open] != '&') {
                return StepMarkup(rest.substr(open));
            }
            if (!StepReference(rest.substr(open))) {
                return false;
            }
            rest = std::string_view(Buffer).substr(Scan);
        }
    }

    bool StepReference(std::string_view rest)
    {
        uint32_t code = 0;
        const size_t length = ZUB::Xmpp::ReadReference(rest, code);
        if (length == 0) {
            return false;
        }
        if (length == npos) {
            Fail(std::string(ZUB::Xmpp::kBadReference));
            return false;
        }
        Scan += length;
        return true;
    }

    bool StepMarkup(std::string_view rest)
    {
        const ZUB::Xmpp::MarkupStart start = ZUB::Xmpp::ReadMarkupStart(rest, Depth, IsStreamDone);
        if (start.Error != nullptr) {
            Fail(start.Error);
            return false;
        }
        if (start.Length == 0) {
            return false;
        }
        Where = start.Opens;
        if (Where == ScanMode::Tag) {
            IsEndTag = rest[1] == '/';
            TagStart = Scan;
        }
        Scan += start.Length;
        return true;
    }

    bool StepTag(std::string_view rest, std::vector<Event>& events)
    {
        for (size_t i = 0; i < rest.size(); ++i) {
            switch (ZUB::Xmpp::ReadTagByte(rest[i], Quote)) {
            case ZUB::Xmpp::TagByte::Plain:
                break;
            case ZUB::Xmpp::TagByte::LessThan:
                Fail(std::string(ZUB::Xmpp::kLessThanInValue));
                return false;
            case ZUB::Xmpp::TagByte::Reference:
                Scan += i;
                return StepReference(rest.substr(i));
            case ZUB::Xmpp::TagByte::End: {
                const size_t close = Scan + i;
                const bool isEmpty = !IsEndTag && close > TagStart + 1 && Buffer[close - 1] == '/';
                Scan = close + 1;
                Where = ScanMode::Text;
                return EndTag(isEmpty, events);
            }
            }
        }
        Scan = Buffer.size();
        return false;
    }

    /// A tag has ended at `Scan`.
    bool EndTag(bool isEmpty, std::vector<Event>& events)
    {
        if (Depth == 0) {
            if (IsEndTag) {
                Fail("an end tag outside the stream");
                return false;
            }
            OpenStream(isEmpty, events);
            return Failure.empty();
        }
        if (IsEndTag) {
            if (--Depth == 0) {
                IsStreamDone = true;
                events.push_back({Event::Kind::StreamEnd, {}});
            } else if (Depth == 1) {
                ReadElement(events);
            }
            return Failure.empty();
        }
        if (Depth == 1) {
            ElementStart = TagStart;
        }
        if (Depth > kMaxDepth) {
            Fail("the element is nested too deeply");
            return false;
        }
        if (isEmpty) {
            if (Depth == 1) {
                ReadElement(events);
            }
            return Failure.empty();
        }
        ++Depth;
        return true;
    }

    void OpenStream(bool isEmpty, std::vector<Event>& events)
    {
        std::string tag = Buffer.substr(TagStart, Scan - TagStart);
        if (!isEmpty) {
            tag.insert(tag.size() - 1, "/");
        }
        StreamScope.clear();
        Element stream;
        // The stream's declarations hold for all its elements.
        // The stream's tag is no stanza's, and keeps all its attributes.
        IsReadingStream = true;
        const bool isRead = Parse(tag, StreamScope, stream, true);
        IsReadingStream = false;
        if (!isRead) {
            return;
        }
        stream.Children.clear();
        stream.Text.clear();
        events.push_back({Event::Kind::StreamStart, std::move(stream)});
        Depth = 1;
        if (isEmpty) {
            Depth = 0;
            IsStreamDone = true;
            events.push_back({Event::Kind::StreamEnd, {}});
        }
    }

    /// The element from the start of the buffer to `Scan` is whole. One that costs more than the bound is dropped:
    /// its name and namespace stay, and its attributes when its own tag is within the bound.
    void ReadElement(std::vector<Event>& events)
    {
        Element element;
        MetUnresolved = false;
        // The element's own declarations go again once it is read.
        pugi::xml_document document;
        if (!Parse(std::string_view(Buffer).substr(ElementStart, Scan - ElementStart), StreamScope, element, false,
                   &document)) {
            return;
        }
        const size_t cost = ZUB::Xmpp::StanzaParser::CostOf(element) + DeclarationsCost(document.first_child());
        if (cost <= MaxCost && !MetUnresolved) {
            events.push_back({Event::Kind::Element, std::move(element), cost});
            return;
        }
        size_t tagCost = kElementCost + element.Name.size() + element.Namespace.size();
        for (const auto& [key, value] : element.Attributes) {
            tagCost += kAttributeCost + key.size() + value.size();
        }
        tagCost += DeclarationsCost(document.first_child(), false);
        Element dropped(element.Name, element.Namespace);
        if (tagCost <= MaxCost) {
            dropped.Attributes = std::move(element.Attributes);
        }
        events.push_back({Event::Kind::Dropped, std::move(dropped), cost});
    }

    /// What the namespaces that the node declares cost, and those of the nodes inside it.
    static size_t DeclarationsCost(const pugi::xml_node& node, bool isDeep = true)
    {
        size_t cost = 0;
        for (const pugi::xml_attribute& attribute : node.attributes()) {
            const std::string_view name = attribute.name();
            if (name == "xmlns" || name.starts_with("xmlns:")) {
                cost += kAttributeCost + (name.size() == 5 ? 0 : name.size() - 6) + std::strlen(attribute.value());
            }
        }
        for (const pugi::xml_node& child : node.children()) {
            if (isDeep && child.type() == pugi::node_element) {
                cost += DeclarationsCost(child);
            }
        }
        return cost;
    }

    bool Parse(std::string_view bytes, Scope& scope, Element& element, bool keepsScope,
               pugi::xml_document* kept = nullptr)
    {
        if (!IsXmlText(bytes)) {
            Fail("the stream holds bytes that are no UTF-8 or no XML characters");
            return false;
        }
        pugi::xml_document own;
        pugi::xml_document& document = kept ? *kept : own;
        const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_fragment;
        const pugi::xml_parse_result result =
            document.load_buffer(bytes.data(), bytes.size(), options, pugi::encoding_utf8);
        if (!result) {
            Fail(std::string("the XML is not well formed: ") + result.description());
            return false;
        }
        const pugi::xml_node root = document.first_child();
        if (root.type() != pugi::node_element || root.next_sibling()) {
            Fail("the XML is not well formed: no single element");
            return false;
        }
        const size_t outer = scope.size();
        const bool isRead = Convert(root, scope, element);
        if (keepsScope && isRead) {
            Declare(root, scope);
        } else {
            scope.resize(outer);
        }
        return isRead;
    }

    static void Declare(const pugi::xml_node& node, Scope& scope)
    {
        for (const pugi::xml_attribute& attribute : node.attributes()) {
            const std::string_view name = attribute.name();
            if (name == "xmlns") {
                scope.emplace_back("", attribute.value());
            } else if (name.starts_with("xmlns:")) {
                scope.emplace_back(name.substr(6), attribute.value());
            }
        }
    }

    /// Builds the element from the tree, each name resolved in the scope of its declarations. A tag with more
    /// attributes than the bound could ever hold gives only its local name and the namespace that its prefix has
    /// outside it, and nothing inside it is resolved.
    bool Convert(const pugi::xml_node& node, Scope& scope, Element& element)
    {
        const auto attributes = static_cast<size_t>(std::distance(node.attributes_begin(), node.attributes_end()));
        if (!IsReadingStream &&
            attributes > (MaxCost >= kElementCost ? (MaxCost - kElementCost) / kAttributeCost : 0)) {
            MetUnresolved = true;
            const std::string_view name = node.name();
            const size_t colon = name.find(':');
            const std::string_view prefix = colon == npos ? std::string_view() : name.substr(0, colon);
            element.Name = std::string(colon == npos ? name : name.substr(colon + 1));
            element.Namespace.clear();
            if (prefix == "xml") {
                element.Namespace = kXmlNamespace;
            }
            for (auto it = scope.rbegin(); prefix != "xml" && it != scope.rend(); ++it) {
                if (it->first == prefix) {
                    element.Namespace = it->second;
                    break;
                }
            }
            return true;
        }
        const size_t outer = scope.size();
        Declare(node, scope);
        std::string local;
        const std::optional<std::string> ns = Resolve(node.name(), scope, local, true);
        if (!ns) {
            return false;
        }
        element.Name = std::move(local);
        element.Namespace = *ns;
        for (const pugi::xml_attribute& attribute : node.attributes()) {
            const std::string_view name = attribute.name();
            if (name == "xmlns:") {
                Fail("a name that namespaces do not allow");
                return false;
            }
            if (name == "xmlns" || name.starts_with("xmlns:")) {
                continue;
            }
            std::string key;
            const std::optional<std::string> attributeNs = Resolve(name, scope, key, false);
            if (!attributeNs) {
                return false;
            }
            if (*attributeNs == kXmlNamespace) {
                key = "xml:" + key;
            }
            if (element.HasAttribute(key)) {
                Fail("an attribute stands twice");
                return false;
            }
            element.Attributes.emplace_back(std::move(key), attribute.value());
        }
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                element.Text += child.value();
            } else if (child.type() == pugi::node_element) {
                if (!Convert(child, scope, element.Children.emplace_back())) {
                    return false;
                }
            }
        }
        scope.resize(outer);
        return true;
    }

    /// The namespace of a name and its local part; none, after a failure, for an undeclared prefix. A name
    /// without a prefix is in the default namespace if it is an element's, and in none if it is an attribute's.
    std::optional<std::string> Resolve(std::string_view name, const Scope& scope, std::string& local, bool isElement)
    {
        const size_t colon = name.find(':');
        const std::string_view prefix = colon == npos ? std::string_view() : name.substr(0, colon);
        local = std::string(colon == npos ? name : name.substr(colon + 1));
        if (local.empty() || local.find(':') != npos || (colon != npos && prefix.empty()) ||
            (!isElement && local == "xmlns")) {
            Fail("a name that namespaces do not allow");
            return std::nullopt;
        }
        if (colon == npos && !isElement) {
            return std::string();
        }
        if (prefix == "xml") {
            return std::string(kXmlNamespace);
        }
        for (auto it = scope.rbegin(); it != scope.rend(); ++it) {
            if (it->first == prefix) {
                return it->second;
            }
        }
        if (prefix.empty()) {
            return std::string();
        }
        Fail("unbound prefix");
        return std::nullopt;
    }

    bool SkipPast(std::string_view rest)
    {
        const ZUB::Xmpp::MarkupSkip skip = ZUB::Xmpp::SkipMarkup(rest, Where);
        Scan += skip.Length;
        if (skip.IsDone) {
            Where = ScanMode::Text;
        }
        return skip.IsDone;
    }

    /// Drops what is scanned and belongs to no element; an element or tag in the making must stay within the limit.
    void Compact()
    {
        size_t keep = Scan;
        if (Depth >= 2) {
            keep = ElementStart;
        } else if (Where == ScanMode::Tag) {
            keep = TagStart;
        }
        if (Buffer.size() - keep > kMaxElementBytes) {
            Fail("an element is larger than the stream allows");
            return;
        }
        Buffer.erase(0, keep);
        Scan -= keep;
        TagStart = TagStart >= keep ? TagStart - keep : 0;
        ElementStart = ElementStart >= keep ? ElementStart - keep : 0;
    }
};

/// Reads a stream as `StanzaParser` does, through the tree parser.
class TreeStanzaReader
{
public:
    explicit TreeStanzaReader(size_t maxCost = ZUB::Xmpp::StanzaParser::kMaxCost)
        : m_State(std::make_unique<TreeState>(maxCost))
    {}

    bool Feed(std::string_view bytes, std::vector<Event>& events)
    {
        if (!m_Error.empty()) {
            return false;
        }
        m_State->Buffer.append(bytes);
        if (!m_State->Run(events)) {
            m_Error = m_State->Failure;
            return false;
        }
        return true;
    }
    const std::string& Error() const { return m_Error; }
    /// Whether an element, or a tag, is in the making: a fault inside it may show only once it is whole.
    bool IsInElement() const { return m_State->Depth >= 2 || m_State->Where != ScanMode::Text; }

private:
    std::unique_ptr<TreeState> m_State;
    std::string m_Error;
};

} // namespace fuzz::tree
