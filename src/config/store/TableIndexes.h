#pragma once

#include "config/schema/Schema.h"

#include <map>
#include <span>
#include <vector>

namespace Cfg {

/// The index block of a table's file: for each index, the ids of the rows under each key.
class TableIndexes
{
public:
    explicit TableIndexes(const TableType& table) : m_Table(&table), m_Indexes(table.Indexes.size()) {}

    /// Throws `FormatError`; also for an index that the table does not have, whose length nothing tells.
    void LoadIndex(ByteReader& reader);
    void Write(ByteWriter& writer) const;

    /// `index` counts the table's indexes. In a unique one the new id replaces an earlier one.
    void Add(size_t index, const IndexKey& key, int64_t id);
    std::span<const int64_t> Find(size_t index, const IndexKey& key) const;

private:
    void ReadEntries(ByteReader& reader, size_t index);

    const TableType* m_Table;
    std::vector<std::map<IndexKey, std::vector<int64_t>>> m_Indexes;
};

} // namespace Cfg
