#pragma once

#include "base/bytes/Bytes.h"
#include "core/Fwd.h"

#include <string>
#include <unordered_map>

namespace QEL {

/// The texts of one language, each decoded on its first use.
class LanguageTable
{
public:
    /// By key: the text's length as a zigzag varint, then its UTF-8 bytes.
    using EncodedTexts = std::unordered_map<std::string, Bytes>;

    LanguageTable() = default;
    explicit LanguageTable(EncodedTexts encoded) : m_Encoded(std::move(encoded)) {}

    bool IsEmpty() const { return m_Encoded.empty() && m_Decoded.empty(); }

    /// None for an unknown key, and for a damaged text, which is logged once.
    const std::string* Find(const std::string& key);

    static Bytes Encode(std::string_view text);

private:
    EncodedTexts m_Encoded;
    std::unordered_map<std::string, std::string> m_Decoded;
};

} // namespace QEL
