#pragma once

#include "base/bytes/Bytes.h"
#include "config/schema/Schema.h"

#include <string>
#include <utility>
#include <vector>

// Writes the files that the client reads, for the baker and for tests. For any thread.
namespace Cfg {

/// The rows must be of the table's class. Throws `std::out_of_range` for a long beyond 32 bits.
Bytes WriteTable(const TableType& table, const std::vector<Ptr<ICfg>>& rows);

/// A constant file or a language file: texts by their keys.
Bytes WriteTexts(const std::vector<std::pair<std::string, std::string>>& texts);

int64_t IdOf(ICfg& row);
IndexKey IndexKeyOf(ICfg& row, const IndexType& index);

} // namespace Cfg
