#pragma once

#include "base/bytes/Bytes.h"
#include "config/Fwd.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Cfg {

/// A config file cut into its rows, none of them decoded. `Key` is int32_t, int64_t or std::string.
///
/// Opening a table reads every key, and large tables are opened whole, so the rows are kept as compact as they can
/// be: a key and the offset of its blob, in the order of the file, and beside them a hash index of 32-bit
/// positions, open-addressed, that finds a key in one or two probes.
template <class Key>
class RowBlobs
{
public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    /// `beforeLoad`, if given, reads what precedes the rows. Throws `FormatError` for a damaged file.
    RowBlobs(Bytes file, const std::function<void(ByteReader&)>& beforeLoad);

    // The rows point into the file's buffer, which a move hands on and a copy would not.
    RowBlobs(RowBlobs&&) = default;
    RowBlobs& operator=(RowBlobs&&) = default;

    size_t Count() const { return m_Rows.size(); }

    /// The position of the key's row in the file, or `npos`.
    size_t Find(const Key& key) const;
    bool Contains(const Key& key) const { return Find(key) != npos; }

    /// Throws std::out_of_range for an absent key.
    ByteSpan At(const Key& key) const;

    const Key& KeyAt(size_t position) const { return m_Rows[position].Id; }
    ByteSpan BlobAt(size_t position) const;

private:
    struct Row
    {
        Key Id;
        int32_t Offset = 0; // as the file gives it
    };

    size_t FirstSlot(const Key& key) const;
    size_t NextSlot(size_t slot) const { return slot + 1 < m_Slots.size() ? slot + 1 : 0; }
    /// Enters a row that was just read into the index.
    void Index(size_t position);

    Bytes m_File;
    std::vector<Row> m_Rows;
    size_t m_RowsStart = 0;        // where the first row lies
    std::vector<uint32_t> m_Slots; // a row's position plus one, or 0 where the slot is free
};

} // namespace Cfg
