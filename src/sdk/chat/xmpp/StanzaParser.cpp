#include "sdk/chat/xmpp/StanzaParser.h"

#include <expat.h>

namespace ZUB::Xmpp {
namespace {

constexpr char kSeparator = '\x01';
constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

/// Splits expat's "namespace<separator>local" into its two parts, without copying.
std::pair<std::string_view, std::string_view> SplitName(const XML_Char* name)
{
    const std::string_view text(name);
    const size_t cut = text.find(kSeparator);
    if (cut == std::string_view::npos) {
        return {{}, text};
    }
    return {text.substr(0, cut), text.substr(cut + 1)};
}

} // namespace

struct StanzaParser::State
{
    XML_Parser Parser = nullptr;
    std::vector<Element*> Open;
    Element Top;
    std::vector<Event>* Events = nullptr;
    size_t ElementBytes = 0;
    bool IsStreamOpen = false;
    std::string Failure;

    State() { Create(); }
    ~State() { XML_ParserFree(Parser); }

    void Create()
    {
        Parser = XML_ParserCreateNS("UTF-8", kSeparator);
        XML_SetUserData(Parser, this);
        XML_SetElementHandler(Parser, &OnStart, &OnEnd);
        XML_SetCharacterDataHandler(Parser, &OnText);
        XML_SetStartDoctypeDeclHandler(Parser, &OnDoctype);
        XML_SetEntityDeclHandler(Parser, &OnEntity);
    }

    void Fail(std::string reason)
    {
        if (Failure.empty()) {
            Failure = std::move(reason);
        }
        XML_StopParser(Parser, XML_FALSE);
    }

    static Element Read(const XML_Char* name, const XML_Char** attributes)
    {
        const auto [ns, local] = SplitName(name);
        Element element{std::string(local), std::string(ns)};
        size_t count = 0;
        while (attributes[count * 2]) {
            ++count;
        }
        element.Attributes.reserve(count);
        for (const XML_Char** attribute = attributes; attribute[0]; attribute += 2) {
            const auto [attributeNs, attributeName] = SplitName(attribute[0]);
            std::string key = attributeNs == kXmlNamespace ? "xml:" : "";
            key += attributeName;
            element.Attributes.emplace_back(std::move(key), attribute[1]);
        }
        return element;
    }

    static void OnStart(void* data, const XML_Char* name, const XML_Char** attributes)
    {
        auto& state = *static_cast<State*>(data);
        if (!state.IsStreamOpen) {
            state.IsStreamOpen = true;
            state.Events->push_back({Event::Kind::StreamStart, Read(name, attributes)});
            return;
        }
        if (state.Open.size() >= kMaxDepth) {
            state.Fail("the element is nested too deeply");
            return;
        }
        Element element = Read(name, attributes);
        if (state.Open.empty()) {
            state.Top = std::move(element);
            state.Open.push_back(&state.Top);
            state.ElementBytes = 0;
        } else {
            state.Open.back()->Children.push_back(std::move(element));
            state.Open.push_back(&state.Open.back()->Children.back());
        }
        state.Count(std::string_view(name).size() + 2);
    }

    static void OnEnd(void* data, const XML_Char* /*name*/)
    {
        auto& state = *static_cast<State*>(data);
        if (state.Open.empty()) {
            state.IsStreamOpen = false;
            state.Events->push_back({Event::Kind::StreamEnd, {}});
            return;
        }
        state.Open.pop_back();
        if (state.Open.empty()) {
            state.Events->push_back({Event::Kind::Element, std::move(state.Top)});
            state.Top = {};
        }
    }

    static void OnText(void* data, const XML_Char* text, int length)
    {
        auto& state = *static_cast<State*>(data);
        // Blanks between stanzas belong to the stream, not to an element.
        if (!state.Open.empty()) {
            state.Open.back()->Text.append(text, static_cast<size_t>(length));
            state.Count(static_cast<size_t>(length));
        }
    }

    static void OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        static_cast<State*>(data)->Fail("a stream may not declare a document type");
    }

    static void OnEntity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                         const XML_Char*, const XML_Char*)
    {
        static_cast<State*>(data)->Fail("a stream may not declare entities");
    }

    void Count(size_t bytes)
    {
        ElementBytes += bytes;
        if (ElementBytes > kMaxElementBytes) {
            Fail("an element is larger than the stream allows");
        }
    }
};

StanzaParser::StanzaParser() : m_State(std::make_unique<State>()) {}

StanzaParser::~StanzaParser() = default;

bool StanzaParser::Feed(std::string_view bytes, std::vector<Event>& events)
{
    if (!m_Error.empty()) {
        return false;
    }
    State& state = *m_State;
    state.Events = &events;
    const XML_Status status = XML_Parse(state.Parser, bytes.data(), static_cast<int>(bytes.size()), XML_FALSE);
    state.Events = nullptr;
    if (!state.Failure.empty()) {
        m_Error = state.Failure;
    } else if (status != XML_STATUS_OK) {
        m_Error = XML_ErrorString(XML_GetErrorCode(state.Parser));
    }
    if (!m_Error.empty()) {
        // What came before the fault was whole; only the element in the making is lost.
        return false;
    }
    return true;
}

void StanzaParser::Reset()
{
    m_State = std::make_unique<State>();
    m_Error.clear();
}

} // namespace ZUB::Xmpp
