#pragma once

#include "config/store/ConfigComData.h"

#include <type_traits>

namespace Cfg {

/// The row of `id` in `table`, or none without the warning of `Get`: for ids that may lawfully name no row.
template <class Key, class Row>
Ptr<Row> RowOrNone(ConfigComData<Key, Row>& table, std::type_identity_t<Key> id)
{
    return table.Contains(id) ? table.Get(id) : nullptr;
}

/// The same in the game's own table of `Row`.
template <class Row, class Id>
Ptr<Row> RowOrNone(Id id)
{
    return RowOrNone(Row::I(), id);
}

} // namespace Cfg
