/*
 * Moves a text from the encoded map to the decoded one on its first look-up and answers from there
 * afterwards.
 */
#include "core/localization/LanguageTable.h"

#include "base/bytes/ByteReader.h"
#include "base/bytes/ByteWriter.h"
#include "core/log/D.h"

namespace QEL {
namespace {

std::string Decode(ByteSpan encoded)
{
    ByteReader reader(encoded);
    const uint64_t zigzagLength = reader.ReadVarUInt();
    if (zigzagLength % 2 != 0) {
        throw FormatError("negative length");
    }
    return reader.ReadText(zigzagLength / 2);
}

} // namespace

const std::string* LanguageTable::Find(const std::string& key)
{
    if (const auto decoded = m_Decoded.find(key); decoded != m_Decoded.end()) {
        return &decoded->second;
    }
    // Taken out before decoding, so a damaged text is in neither map afterwards and later look-ups
    // find nothing to log.
    const auto encoded = m_Encoded.extract(key);
    if (!encoded) {
        return nullptr;
    }
    try {
        return &m_Decoded.emplace(key, Decode(encoded.mapped())).first->second;
    } catch (const FormatError&) {
        D::Exception("the text of " + key + " is damaged");
        return nullptr;
    }
}

Bytes LanguageTable::Encode(std::string_view text)
{
    ByteWriter writer;
    // Zigzag doubles a length: 5 bytes are written as 10, and an odd number would stand for a
    // negative one.
    writer.WriteVarUInt(text.size() * 2);
    writer.WriteText(text);
    return writer.Take();
}

} // namespace QEL
