/*
 * Opens one baked table from the content folder and hands out its rows by position, each as a
 * ValueRef.
 */
#include "namecheck/TableRows.h"

#include "config/records/ICfg.h"
#include "config/schema/ValueRef.h"

namespace namecheck {

TableRows::TableRows(const Cfg::TableType& type, const std::string& contentFolder)
    : Table(type, Cfg::FolderSource(contentFolder))
{}

void TableRows::ForEach(const std::function<void(const Cfg::ValueRef& row)>& visit)
{
    // The first null from RowAt ends the loop, so an empty table makes no visit.
    for (size_t position = 0; Cfg::ICfg* row = RowAt(position); ++position) {
        visit(row->AsValue());
    }
}

} // namespace namecheck
