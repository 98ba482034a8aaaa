#include "config/store/RowBlobs.h"

#include "base/bytes/ByteReader.h"
#include "base/text/Format.h"
#include "config/codec/CodecUtil.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace Cfg {
namespace {

/// The shortest key and an offset.
constexpr size_t kLeastEntrySize = 5;

/// Spreads the hashes of texts over the whole index.
constexpr uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;

} // namespace

template <class Key>
RowBlobs<Key>::RowBlobs(Bytes file, const std::function<void(ByteReader&)>& beforeLoad) : m_File(std::move(file))
{
    ByteReader reader(m_File);
    if (beforeLoad) {
        beforeLoad(reader);
    }
    reader.Skip(sizeof(int32_t));
    const size_t count = reader.ReadCount(kLeastEntrySize);

    // Two thirds of the slots are taken, so that a missing key ends its search soon. Their number is no power of
    // two, which keeps the index in proportion to the table.
    m_Slots.assign(count + count / 2 + 1, 0);
    m_Rows.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        Key id = CodecUtil::DecodeId<Key>(reader);
        const int32_t offset = reader.ReadInt32();
        if (i > 0 && offset < m_Rows.back().Offset) {
            throw FormatError(Format("the row {0} has a negative length", m_Rows.back().Id));
        }
        m_Rows.push_back({std::move(id), offset});
        Index(i);
    }
    if (count > 0 && std::ssize(m_File) < m_Rows.back().Offset) {
        throw FormatError(Format("the row {0} has a negative length", m_Rows.back().Id));
    }
    m_RowsStart = reader.Position();
}

template <class Key>
ByteSpan RowBlobs<Key>::BlobAt(size_t position) const
{
    // The offsets give only the lengths: the rows lie back to back behind the keys, and the last one ends where the
    // file would, counted as offsets. What lies past the end is cut off.
    const int64_t first = m_Rows.front().Offset;
    const auto place = [&](int64_t offset) {
        return std::min(m_RowsStart + static_cast<size_t>(offset - first), m_File.size());
    };
    const size_t start = place(m_Rows[position].Offset);
    const size_t end = place(position + 1 < m_Rows.size() ? m_Rows[position + 1].Offset : std::ssize(m_File));
    return {m_File.data() + start, end - start};
}

template <class Key>
size_t RowBlobs<Key>::FirstSlot(const Key& key) const
{
    if constexpr (std::is_same_v<Key, std::string>) {
        // The high bits of the product are the well mixed ones; scaled to the slots without a division.
        const uint64_t hash = std::hash<std::string_view>()(key) * kGoldenRatio;
        return static_cast<size_t>((hash >> 32) * m_Slots.size() >> 32);
    } else {
        // Ids mostly run on one after the other, and then so do their slots: a large table is indexed in the order
        // of memory, rather than with a cache miss for every row.
        // The low half of an id tells ids apart, and dividing it is quicker than dividing a whole one.
        return static_cast<uint32_t>(key) % static_cast<uint32_t>(m_Slots.size());
    }
}

template <class Key>
void RowBlobs<Key>::Index(size_t position)
{
    const Key& key = m_Rows[position].Id;
    size_t slot = FirstSlot(key);
    for (; m_Slots[slot] != 0; slot = NextSlot(slot)) {
        if (m_Rows[m_Slots[slot] - 1].Id == key) {
            throw FormatError(Format("two rows have the key {0}", key));
        }
    }
    m_Slots[slot] = static_cast<uint32_t>(position + 1);
}

template <class Key>
size_t RowBlobs<Key>::Find(const Key& key) const
{
    if (m_Slots.empty()) {
        return npos;
    }
    for (size_t slot = FirstSlot(key);; slot = NextSlot(slot)) {
        const uint32_t taken = m_Slots[slot];
        if (taken == 0) {
            return npos;
        }
        if (m_Rows[taken - 1].Id == key) {
            return taken - 1;
        }
    }
}

template <class Key>
ByteSpan RowBlobs<Key>::At(const Key& key) const
{
    const size_t position = Find(key);
    if (position == npos) {
        throw std::out_of_range(Format("the config file has no row {0}", key));
    }
    return BlobAt(position);
}

template class RowBlobs<int32_t>;
template class RowBlobs<int64_t>;
template class RowBlobs<std::string>;

} // namespace Cfg
