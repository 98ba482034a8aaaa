#pragma once

// A start tag as the reader takes it in: its name and its attributes as written, their values not yet decoded, views
// into the bytes of the stream that last while the tag is read.

#include "sdk/chat/xmpp/StanzaBytes.h"

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace ZUB::Xmpp::Reader {

inline constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

/// Whether an attribute's name, "xmlns" or "xmlns:…", declares a namespace.
[[gnu::always_inline]] inline bool IsDeclaration(std::string_view name)
{
    constexpr std::string_view kXmlns = "xmlns";
    return name.size() >= kXmlns.size() && name[0] == 'x' && name.substr(0, kXmlns.size()) == kXmlns &&
           (name.size() == kXmlns.size() || name[kXmlns.size()] == ':');
}

/// A name as written, with where its first colon stands.
struct RawName
{
    std::string_view Text;
    size_t Colon = npos;
    bool HasTwoColons = false;
};

struct RawAttribute
{
    RawName Name;
    std::string_view Value;
    /// "xmlns" or "xmlns:…", which declares a namespace.
    bool IsDeclaration = false;
};

/// A start tag as written: its name, and its attributes with their values undecoded. It keeps at most as many
/// attributes as its room, set before it is read; one of more is over its room and keeps none beyond them.
class RawTag
{
public:
    RawName Name;
    bool IsEmpty = false;
    size_t Declarations = 0;
    /// Whether an attribute's name has a prefix other than "xml", or one that namespaces do not allow.
    bool HasOtherPrefix = false;

    /// The most attributes that a tag keeps.
    void SetRoom(size_t room) { m_Room = room; }

    /// Forgets the tag read before. The room of its attributes stays for the next tags, which mostly have as many.
    void Clear()
    {
        Name = {};
        IsEmpty = false;
        Declarations = 0;
        HasOtherPrefix = false;
        m_Count = 0;
        m_Beyond = 0;
    }

    /// A blank attribute after the others. Past the room it is one place that each next attribute is read over.
    RawAttribute& Add()
    {
        if (m_Count == m_Room) {
            ++m_Beyond;
            m_Past = {};
            return m_Past;
        }
        if (m_Count == m_Slots.size()) {
            Grow();
        }
        RawAttribute& attribute = m_Slots[m_Count++];
        attribute.Name.Colon = npos;
        attribute.Name.HasTwoColons = false;
        attribute.IsDeclaration = false;
        return attribute;
    }

    /// The attributes kept: all of them, unless the tag is over its room.
    std::span<const RawAttribute> Attributes() const { return {m_Slots.data(), m_Count}; }
    /// How many attributes the tag has, those beyond its room too.
    size_t Count() const { return m_Count + m_Beyond; }
    bool IsOverRoom() const { return m_Beyond > 0; }

    /// Gives back the room of the attributes beyond `kept`, once the tag is read.
    void GiveBackRoom(size_t kept)
    {
        if (m_Slots.size() > kept) {
            m_Count = 0;
            m_Slots.resize(kept);
            m_Slots.shrink_to_fit();
        }
    }

private:
    [[gnu::noinline]] void Grow() { m_Slots.emplace_back(); }

    std::vector<RawAttribute> m_Slots;
    size_t m_Count = 0;
    size_t m_Room = npos;
    size_t m_Beyond = 0;
    RawAttribute m_Past;
};

} // namespace ZUB::Xmpp::Reader
