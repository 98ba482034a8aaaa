/*
 * Builds config files in the layout that RowBlobs and TableIndexes read: an optional index block,
 * a header, all keys with their offsets, then the blobs back to back. Tables and text files share
 * WriteRows and differ only in how they encode a key and a blob.
 */
#include "config/writer/ConfigWriter.h"

#include "base/bytes/ByteWriter.h"
#include "config/codec/CodecUtil.h"
#include "config/codec/ValueCodec.h"
#include "config/records/ICfg.h"
#include "config/store/TableIndexes.h"

namespace Cfg {
namespace {

/// Appends the keys and the rows to `file`. The two functions write the key and the blob of one row to it.
template <class Row, class WriteKey, class WriteBlob>
void WriteRows(ByteWriter& file, const std::vector<Row>& rows, WriteKey writeKey, WriteBlob writeBlob)
{
    file.WriteInt32(0); // Reserved.
    file.WriteCount(rows.size());
    std::vector<size_t> offsetPlaces;
    for (const Row& row : rows) {
        writeKey(row);
        offsetPlaces.push_back(file.Size());
        // A placeholder, since the blob's place is known only once all keys are written.
        file.WriteInt32(0);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        // Offsets count from the start of the file, index block included. Blobs of 5 and 8 bytes
        // behind keys that end at 40 get 40 and 45, and the reader takes the first length as 45 -
        // 40.
        file.WriteAt(offsetPlaces[i], static_cast<int32_t>(file.Size()));
        writeBlob(rows[i]);
    }
}

void WriteIndexes(ByteWriter& file, const TableType& table, const std::vector<Ptr<ICfg>>& rows)
{
    TableIndexes indexes(table);
    for (size_t index = 0; index < table.Indexes.size(); ++index) {
        // Ids under one key keep the order of `rows`; in a unique index the last row with the key
        // wins.
        for (const Ptr<ICfg>& row : rows) {
            indexes.Add(index, IndexKeyOf(*row, table.Indexes[index]), IdOf(*row));
        }
    }
    indexes.Write(file);
}

} // namespace

Bytes WriteTable(const TableType& table, const std::vector<Ptr<ICfg>>& rows)
{
    ByteWriter file;
    if (!table.Indexes.empty()) {
        WriteIndexes(file, table, rows);
    }
    WriteRows(
        file, rows, [&](const Ptr<ICfg>& row) { CodecUtil::CompactInt(file, IdOf(*row)); },
        [&](const Ptr<ICfg>& row) { EncodeValue(file, row->AsValue()); });
    return file.Take();
}

Bytes WriteTexts(const std::vector<std::pair<std::string, std::string>>& texts)
{
    ByteWriter file;
    WriteRows(
        file, texts, [&](const auto& text) { CodecUtil::EncodeString(file, text.first); },
        [&](const auto& text) { CodecUtil::EncodeString(file, text.second); });
    return file.Take();
}

int64_t IdOf(ICfg& row)
{
    const ValueRef value = row.AsValue();
    // The first field of a row class is its id and must hold an integer.
    return value.Field(value.Type().Fields.front()).AsInteger().value();
}

IndexKey IndexKeyOf(ICfg& row, const IndexType& index)
{
    const ValueRef value = row.AsValue();
    // A missing second part becomes 0, as in ReadKey; the first part is required.
    return {value.Field(index.Parts[0]).AsInteger().value(), value.Field(index.Parts[1]).AsInteger().value_or(0)};
}

} // namespace Cfg
