#pragma once

#include "baker/source/Source.h"
#include "base/bytes/Bytes.h"
#include "config/schema/Schema.h"

#include <vector>

namespace baker {

class ErrorList;
class ValueFiller;

/// Gathers the rows of one table, which may come from several files.
class TableBuilder
{
public:
    explicit TableBuilder(const Cfg::TableType& type) : m_Type(&type) {}

    /// The body of one `table Name:`. Throws `BakeError`.
    void Add(const Source& declaration);

    /// Leaves out the rows that have a mistake, and reports each of them.
    Bytes Build(const ValueFiller& filler, ErrorList& errors) const;

private:
    const Cfg::TableType* m_Type;
    std::vector<Source> m_Rows; ///< Each as the map of its columns.
};

} // namespace baker
