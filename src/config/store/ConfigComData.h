#pragma once

#include "config/store/Table.h"

#include <vector>

namespace Cfg {

/// A table whose rows are of the class `Row`, as `Row::I()` gives it. Walks follow the order of the file.
template <class Key, class Row>
class ConfigComData : public Table
{
public:
    explicit ConfigComData(FileSource source = {}) : Table(Row::kTable, std::move(source)) {}

    /// Empty, after a warning, if there is none.
    Ptr<Row> Get(Key id) { return Typed(FindRow(id)); }

    /// The first row for which `filter(const Ptr<Row>&)` holds. The rows behind it are not decoded.
    template <class Filter>
    Ptr<Row> FindOne(Filter filter)
    {
        for (size_t position = 0; const Ptr<Row> row = Typed(RowAt(position)); ++position) {
            if (filter(row)) {
                return row;
            }
        }
        return nullptr;
    }

    template <class Visit>
    void Foreach(Visit visit)
    {
        for (size_t position = 0; const Ptr<Row> row = Typed(RowAt(position)); ++position) {
            visit(row);
        }
    }

    std::vector<Ptr<Row>> All()
    {
        std::vector<Ptr<Row>> rows;
        Foreach([&](const Ptr<Row>& row) { rows.push_back(row); });
        return rows;
    }

protected:
    Ptr<Row> UniqueRow(size_t index, const IndexKey& key) { return Typed(FindInUniqueIndex(index, key)); }

    /// An id that names no row gives an empty element.
    std::vector<Ptr<Row>> GroupedRows(size_t index, const IndexKey& key)
    {
        std::vector<Ptr<Row>> rows;
        for (const int64_t id : IdsInIndex(index, key)) {
            rows.push_back(Typed(FindRow(id)));
        }
        return rows;
    }

private:
    static Ptr<Row> Typed(ICfg* row) { return static_cast<Row*>(row); }
};

} // namespace Cfg
