/*
 * Serves the rows of one table from a file that is opened on first use. Each lookup goes through
 * Access, which calls Load while there is no content. Load fills the indexes, the blobs and one
 * empty slot per row; Decoded fills a slot when its row is first wanted. Index lookups yield ids,
 * which lead back through FindRow to a row.
 */
#include "config/store/Table.h"

#include "base/bytes/ByteReader.h"
#include "config/store/AutoRelease.h"
#include "config/store/ConfigUtil.h"
#include "config/store/TableIndexes.h"
#include "core/log/D.h"

namespace Cfg {

struct Table::Content
{
    // Int and long keys are the same in the file.
    RowBlobs<int64_t> Blobs;
    TableIndexes Indexes;
    std::vector<Ptr<ICfg>> Rows; ///< In the order of the blobs; empty until decoded.
};

Table::Table(const TableType& type, FileSource source) : m_Type(type), m_Source(std::move(source)) {}

// Defined here because destroying `m_Content` needs the full Content type, which the header only
// declares.
Table::~Table() = default;

bool Table::Contains(int64_t id)
{
    const Content* content = Access();
    return content && content->Blobs.Contains(id);
}

size_t Table::Count()
{
    const Content* content = Access();
    return content ? content->Rows.size() : 0;
}

void Table::Clear()
{
    m_Content.reset();
}

ICfg* Table::FindRow(int64_t id)
{
    if (const Content* content = Access()) {
        if (const size_t position = content->Blobs.Find(id); position != RowBlobs<int64_t>::npos) {
            ICfg* row = content->Rows[position].Get();
            return row ? row : Decoded(position);
        }
    }
    QEL::D::I().Warning("Config {0} id:{1} not found!", m_Type.Name, id);
    return nullptr;
}

ICfg* Table::RowAt(size_t position)
{
    // Count also loads the file, so Decoded can rely on `m_Content` and on a position within
    // `Rows`. Null past the end is what stops the walks in ConfigComData.
    return position < Count() ? Decoded(position) : nullptr;
}

ICfg* Table::FindInUniqueIndex(size_t index, const IndexKey& key)
{
    const std::vector<int64_t> ids = IdsInIndex(index, key);
    return ids.empty() ? nullptr : FindRow(ids.front());
}

std::vector<int64_t> Table::IdsInIndex(size_t index, const IndexKey& key)
{
    const Content* content = Access();
    const auto ids = content ? content->Indexes.Find(index, key) : std::span<const int64_t>();
    // A copy, so that the caller's list stays valid if Clear drops the indexes in the meantime.
    return {ids.begin(), ids.end()};
}

Table::Content* Table::Access()
{
    if (!m_Content) [[unlikely]] {
        Load();
    }
    // Reading the clock would cost more than the lookup, so only a frame's first use is reported.
    if (!m_Source && m_ReportedFrame != AutoRelease::Frame()) [[unlikely]] {
        m_ReportedFrame = AutoRelease::Frame();
        AutoRelease::Access(m_Type.Name, {this, &Table::Clear});
    }
    return m_Content.get();
}

void Table::Load()
{
    TableIndexes indexes(m_Type);
    const auto readIndexes = [&](ByteReader& reader) {
        // A table without indexes has no index block in its file, not even a zero count, so
        // reading one would eat into the rows' header.
        if (!m_Type.Indexes.empty()) {
            indexes.LoadIndex(reader);
        }
    };
    auto blobs = ConfigUtil::LoadConfigBytes<int64_t>(ConfigFilePath(m_Type.Name), readIndexes, m_Source);
    if (!blobs) {
        QEL::D::Error("Load config bytes failed!");
        return;
    }
    // Counted before `blobs` is moved from. `indexes` was already filled by `readIndexes` during
    // the load.
    std::vector<Ptr<ICfg>> rows(blobs->Count());
    m_Content = std::make_unique<Content>(std::move(*blobs), std::move(indexes), std::move(rows));
}

ICfg* Table::Decoded(size_t position)
{
    Ptr<ICfg>& slot = m_Content->Rows[position];
    if (!slot) {
        ByteReader reader(m_Content->Blobs.BlobAt(position));
        Ptr<ICfg> row = m_Type.NewRow();
        row->Decode(reader);
        // Stored only after Decode has succeeded: a damaged row leaves the slot empty and throws
        // again at the next request.
        slot = std::move(row);
    }
    return slot.Get();
}

} // namespace Cfg
