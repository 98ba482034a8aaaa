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

    std::vector<int32_t> offsets(count);
    m_Rows.reserve(count);
    for (int32_t& offset : offsets) {
        const auto [row, isNew] = m_Rows.try_emplace(CodecUtil::DecodeId<Key>(reader));
        if (!isNew) {
            throw FormatError(Format("two rows have the key {0}", row->first));
        }
        offset = reader.ReadInt32();
    }

    // The offsets give only the lengths: the rows lie back to back behind the keys.
    for (size_t i = 0; i < count; ++i) {
        const int64_t end = i + 1 < count ? offsets[i + 1] : std::ssize(m_File);
        if (end < offsets[i]) {
            throw FormatError(Format("the row {0} has a negative length", m_Rows.nth(i)->first));
        }
        m_Rows.nth(i).value() = reader.ReadSpan(std::min<size_t>(end - offsets[i], reader.Remaining()));
    }
}

template class RowBlobs<int32_t>;
template class RowBlobs<int64_t>;
template class RowBlobs<std::string>;

} // namespace Cfg
