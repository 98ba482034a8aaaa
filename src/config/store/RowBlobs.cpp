#include "config/store/RowBlobs.h"

#include "base/bytes/ByteReader.h"
#include "base/text/Format.h"
#include "config/codec/CodecUtil.h"

#include <algorithm>

namespace Cfg {
namespace {

/// The shortest key and an offset.
constexpr size_t kLeastEntrySize = 5;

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

    // Until the second pass, each row's span holds nothing but its offset, as its size: a list of offsets beside
    // the map would be one more block of memory to fill and read for every row.
    m_Rows.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        auto [row, isNew] = m_Rows.try_emplace(CodecUtil::DecodeId<Key>(reader));
        if (!isNew) {
            throw FormatError(Format("two rows have the key {0}", row->first));
        }
        row.value() = {static_cast<const uint8_t*>(nullptr), static_cast<uint32_t>(reader.ReadInt32())};
    }

    // The offsets give only the lengths: the rows lie back to back behind the keys.
    const auto offsetOf = [this](size_t i) {
        return static_cast<int64_t>(static_cast<int32_t>(m_Rows.nth(i)->second.size()));
    };
    for (size_t i = 0; i < count; ++i) {
        const int64_t start = offsetOf(i);
        const int64_t end = i + 1 < count ? offsetOf(i + 1) : std::ssize(m_File);
        if (end < start) {
            throw FormatError(Format("the row {0} has a negative length", m_Rows.nth(i)->first));
        }
        m_Rows.nth(i).value() = reader.ReadSpan(std::min<size_t>(end - start, reader.Remaining()));
    }
}

template class RowBlobs<int32_t>;
template class RowBlobs<int64_t>;
template class RowBlobs<std::string>;

} // namespace Cfg
