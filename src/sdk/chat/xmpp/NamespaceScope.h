#pragma once

#include "sdk/chat/xmpp/StanzaBytes.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ZUB::Xmpp::Reader {

/// Declared prefixes, innermost last; the empty prefix is the default namespace. Its entries are reused, so that a
/// stream of stanzas that declare the same few namespaces allocates nothing for them.
class NamespaceScope
{
public:
    size_t Size() const { return m_Size; }
    void Resize(size_t size) { m_Size = size; }

    void Declare(std::string_view prefix, std::string_view uri)
    {
        if (m_Size == m_Entries.size()) {
            m_Entries.emplace_back();
        }
        SetName(m_Entries[m_Size].first, prefix);
        SetName(m_Entries[m_Size].second, uri);
        ++m_Size;
    }

    /// The innermost default namespace; none when nothing declares one.
    [[gnu::always_inline]] const std::string* FindDefault() const
    {
        for (size_t i = m_Size; i > 0; --i) {
            if (m_Entries[i - 1].first.empty()) {
                return &m_Entries[i - 1].second;
            }
        }
        return nullptr;
    }

    /// The namespace of the innermost declaration of `prefix`; none when nothing declares it.
    const std::string* Find(std::string_view prefix) const
    {
        for (size_t i = m_Size; i > 0; --i) {
            if (IsSame(m_Entries[i - 1].first, prefix)) {
                return &m_Entries[i - 1].second;
            }
        }
        return nullptr;
    }

    /// Gives back the room of the entries beyond those in force, past `kept` of them.
    void GiveBackRoom(size_t kept)
    {
        kept = std::max(kept, m_Size);
        if (m_Entries.size() > kept) {
            m_Entries.resize(kept);
            m_Entries.shrink_to_fit();
        }
    }

private:
    std::vector<std::pair<std::string, std::string>> m_Entries;
    size_t m_Size = 0;
};

} // namespace ZUB::Xmpp::Reader
