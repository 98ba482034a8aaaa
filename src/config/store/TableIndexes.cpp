/*
 * Holds, for each index of a table, a sorted map from key to row ids, and converts it from and to
 * the block at the head of the table's file. ReadEntries and Write have to agree byte for byte,
 * because nothing in the block tells the length of an entry.
 */
#include "config/store/TableIndexes.h"

#include "base/bytes/ByteReader.h"
#include "base/bytes/ByteWriter.h"
#include "base/text/Format.h"
#include "config/codec/CodecUtil.h"
#include "config/schema/ValueType.h"

#include <algorithm>

namespace Cfg {
namespace {

/// Each part of a key is encoded like the field that it stands for.
bool IsRawByte(const TableType& table, std::string_view field)
{
    return table.Row->FindField(field)->Type->Kind == ValueKind::Byte;
}

IndexKey ReadKey(ByteReader& reader, const TableType& table, const IndexType& index)
{
    // Parts behind the first empty one stay 0, and lookups have to use the same 0: a one-part key
    // of 7 is 7 followed by zero.
    IndexKey key{};
    for (size_t i = 0; i < key.size() && !index.Parts[i].empty(); ++i) {
        key[i] = IsRawByte(table, index.Parts[i]) ? CodecUtil::DecodeByte(reader) : CodecUtil::UncompactLong(reader);
    }
    return key;
}

void WriteKey(ByteWriter& writer, const TableType& table, const IndexType& index, const IndexKey& key)
{
    // Mirrors ReadKey: the same parts in the same order, with a Byte field as one raw byte and
    // others compacted.
    for (size_t i = 0; i < key.size() && !index.Parts[i].empty(); ++i) {
        if (IsRawByte(table, index.Parts[i])) {
            writer.WriteByte(static_cast<uint8_t>(key[i]));
        } else {
            CodecUtil::CompactInt(writer, key[i]);
        }
    }
}

} // namespace

void TableIndexes::LoadIndex(ByteReader& reader)
{
    const std::span<const IndexType> known = m_Table->Indexes;
    for (int32_t left = CodecUtil::DecodeInt(reader); left > 0; --left) {
        const std::string name = CodecUtil::DecodeString(reader);
        // Matched by name, so the file may list the indexes in another order than the schema. One
        // that the file leaves out stays empty.
        const auto index = std::ranges::find(known, name, &IndexType::Name);
        if (index == known.end()) {
            throw FormatError(Format("{0} has no index '{1}'", m_Table->Name, name));
        }
        ReadEntries(reader, index - known.begin());
    }
}

void TableIndexes::ReadEntries(ByteReader& reader, size_t index)
{
    const IndexType& type = m_Table->Indexes[index];
    for (int32_t keys = CodecUtil::UncompactInt(reader); keys > 0; --keys) {
        const IndexKey key = ReadKey(reader, *m_Table, type);
        // A unique index stores no id count. Key 5 with id 12 is read as 5, 12; in a grouped
        // index, ids 12 and 15 under it are read as 5, 2, 12, 15.
        for (int32_t ids = type.IsUnique ? 1 : CodecUtil::UncompactInt(reader); ids > 0; --ids) {
            Add(index, key, CodecUtil::UncompactInt(reader));
        }
    }
}

void TableIndexes::Write(ByteWriter& writer) const
{
    writer.WriteCount(m_Indexes.size());
    for (size_t index = 0; index < m_Indexes.size(); ++index) {
        const IndexType& type = m_Table->Indexes[index];
        CodecUtil::EncodeString(writer, type.Name);
        CodecUtil::CompactInt(writer, std::ssize(m_Indexes[index]));
        // The map is sorted, so the order in which keys were added does not affect the order in
        // the file.
        for (const auto& [key, ids] : m_Indexes[index]) {
            WriteKey(writer, *m_Table, type, key);
            if (!type.IsUnique) {
                CodecUtil::CompactInt(writer, std::ssize(ids));
            }
            for (const int64_t id : ids) {
                CodecUtil::CompactInt(writer, id);
            }
        }
    }
}

void TableIndexes::Add(size_t index, const IndexKey& key, int64_t id)
{
    std::vector<int64_t>& ids = m_Indexes[index][key];
    if (m_Table->Indexes[index].IsUnique) {
        // Write relies on this: it gives no count for a unique index, so a second id would be read
        // back as the next key.
        ids.clear();
    }
    ids.push_back(id);
}

std::span<const int64_t> TableIndexes::Find(size_t index, const IndexKey& key) const
{
    const auto found = m_Indexes[index].find(key);
    // The span points into the map's own vector, so it holds only until ids are added under that
    // key or the indexes are destroyed.
    return found != m_Indexes[index].end() ? found->second : std::span<const int64_t>();
}

} // namespace Cfg
