#pragma once

#include "base/bytes/Bytes.h"
#include "config/Fwd.h"

#include <tsl/ordered_map.h>

#include <functional>
#include <utility>
#include <vector>

namespace Cfg {

/// A config file cut into its rows, none of them decoded. `Key` is int32_t, int64_t or std::string.
template <class Key>
class RowBlobs
{
public:
    using Row = std::pair<Key, ByteSpan>;
    using Map =
        tsl::ordered_map<Key, ByteSpan, std::hash<Key>, std::equal_to<Key>, std::allocator<Row>, std::vector<Row>>;

    /// `beforeLoad`, if given, reads what precedes the rows. Throws `FormatError` for a damaged file.
    RowBlobs(Bytes file, const std::function<void(ByteReader&)>& beforeLoad);

    // The rows point into the file's buffer, which a move hands on and a copy would not.
    RowBlobs(RowBlobs&&) = default;
    RowBlobs& operator=(RowBlobs&&) = default;

    /// In the order of the file.
    const Map& Rows() const { return m_Rows; }

private:
    Bytes m_File;
    Map m_Rows;
};

} // namespace Cfg
