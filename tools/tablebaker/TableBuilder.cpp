/*
 * Collects the rows of one table as maps of cells, and later turns them into typed rows and the
 * bytes of the table's file. Add settles columns and defaults at once, as they hold only for the
 * declaration they stand in; Build then sees complete rows from all declarations. It fills them,
 * checks their keys through KeyUses, and numbers the rows without an Id last.
 */
#include "tablebaker/TableBuilder.h"

#include "baker/ErrorList.h"
#include "base/text/Format.h"
#include "config/records/ICfg.h"
#include "config/writer/ConfigWriter.h"
#include "tablebaker/ValueFiller.h"

#include <map>

namespace baker {
namespace {

constexpr const char* kIdColumn = "Id";

Source::Map CellsOf(const Source& row, const Source& columns)
{
    if (!row.IsList()) {
        return row.Entries();
    }
    const Source::List names = columns.OneOrMany();
    if (row.Items().size() > names.size()) {
        row.Fail(Format("the row has {0} values, but 'columns' names {1}", row.Items().size(), names.size()));
    }
    Source::Map cells;
    for (const Source& value : row.Items()) {
        // The number of cells so far is the index of the next column. A row shorter than 'columns'
        // leaves the last ones out.
        cells.push_back({names[cells.size()].Text(), value});
    }
    return cells;
}

/// The row's own cells, and the defaults of the columns for which it has none.
Source::Map WithDefaults(const Source& row, const Source& declaration)
{
    Source::Map cells = CellsOf(row, declaration["columns"]);
    const Source own(row.Where(), cells);
    const Source defaults = declaration["defaults"];
    for (const Source::Entry& cell : defaults.Entries()) {
        // A cell written as null counts as missing, so it gets the default too.
        if (own[cell.Key].IsNull()) {
            cells.push_back(cell);
        }
    }
    return cells;
}

/// Remembers where each key of a table was first used.
class KeyUses
{
public:
    explicit KeyUses(const Cfg::TableType& table) : m_Table(table) {}

    void UseId(Cfg::ICfg& row, const Source& source) { Use(kIdColumn, {Cfg::IdOf(row)}, source); }

    void UseIndexKeys(Cfg::ICfg& row, const Source& source)
    {
        for (const Cfg::IndexType& index : m_Table.Indexes) {
            const Cfg::IndexKey key = Cfg::IndexKeyOf(row, index);
            // Any number of rows may leave an index's columns unset.
            if (index.IsUnique && key != Cfg::IndexKey{}) {
                Use(index.Name, key, source);
            }
        }
    }

    // Call it only once the written Ids are recorded. With 1, 2 and 5 taken, three calls give 3, 4
    // and 6; the counter only moves forward, so no number is given twice.
    int64_t NextFreeId()
    {
        while (m_Uses.contains({kIdColumn, {m_NextId}})) {
            ++m_NextId;
        }
        return m_NextId++;
    }

private:
    void Use(std::string_view name, const Cfg::IndexKey& key, const Source& source)
    {
        // The first use stays in the map, so the message can say where it was. The name is part of
        // the key, which keeps equal values of different indexes apart.
        const auto [first, isNew] = m_Uses.try_emplace({name, key}, source.Where());
        if (!isNew) {
            source.Fail(
                Format("{0} already has a row of this {1}, at {2}", m_Table.Name, name, first->second.ToString()));
        }
    }

    const Cfg::TableType& m_Table;
    std::map<std::pair<std::string_view, Cfg::IndexKey>, Location> m_Uses;
    int64_t m_NextId = 1;
};

} // namespace

void TableBuilder::Add(const Source& declaration)
{
    for (const auto& [key, value] : declaration.Entries()) {
        if (key == "rows") {
            for (const Source& row : value.Items()) {
                m_Rows.emplace_back(row.Where(), WithDefaults(row, declaration));
            }
        } else if (key != "columns" && key != "defaults") {
            Source::Map cells = WithDefaults(value, declaration);
            if (Source(value.Where(), cells).Has(kIdColumn)) {
                value.Fail("the key of the row is its Id already");
            }
            cells.push_back({kIdColumn, Source(value.Where(), key)});
            m_Rows.emplace_back(value.Where(), std::move(cells));
        }
    }
}

Bytes TableBuilder::Build(const ValueFiller& filler, ErrorList& errors) const
{
    KeyUses keys(*m_Type);
    std::vector<Ptr<Cfg::ICfg>> rows;
    std::vector<Ptr<Cfg::ICfg>> withoutId;
    for (const Source& source : m_Rows) {
        // Each row has its own attempt, so a mistake costs only that row. It joins the output
        // last, after its checks have passed.
        errors.Attempt([&] {
            const Ptr<Cfg::ICfg> row = m_Type->NewRow();
            filler.Fill(row->AsValue(), source);
            keys.UseIndexKeys(*row, source);
            if (source[kIdColumn].IsNull()) {
                withoutId.push_back(row);
            } else {
                keys.UseId(*row, source);
            }
            rows.push_back(row);
        });
    }
    // This waits for the loop above to end, since a later row may claim a low Id. The rows are the
    // same objects as in `rows`, so the Ids reach the output.
    for (const Ptr<Cfg::ICfg>& row : withoutId) {
        filler.Fill(row->AsValue().Field(kIdColumn), Source({}, ToString(keys.NextFreeId())));
    }
    return Cfg::WriteTable(*m_Type, rows);
}

} // namespace baker
