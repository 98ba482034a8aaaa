#pragma once

#include "config/records/ICfg.h"
#include "config/schema/Schema.h"
#include "config/store/FileSource.h"

#include <memory>
#include <vector>

namespace Cfg {

/// The rows of one designer table, whatever their class; `ConfigComData` gives them their type.
///
/// The file is read on first use and each row is decoded when it is first asked for, which throws `FormatError` if
/// the row is damaged. While the file cannot be loaded the table has no rows, and every use logs that and tries again.
///
/// A table of the game's own files belongs to the main thread, and `AutoRelease` empties it when it lies idle.
/// One with a source of its own keeps its rows, and may be used by any one thread.
class Table : public Object
{
public:
    explicit Table(const TableType& type, FileSource source = {});
    ~Table() override;

    /// Logs a warning if there is none.
    Ptr<ICfg> GetRow(int64_t id) { return FindRow(id); }
    bool Contains(int64_t id);
    size_t Count();

    /// Forgets the file. Rows that were handed out stay valid, and the next use makes new ones.
    void Clear();

protected:
    // These rows are null where there is none, and belong to the table.
    ICfg* FindRow(int64_t id);
    ICfg* RowAt(size_t position);
    ICfg* FindInUniqueIndex(size_t index, const IndexKey& key);
    std::vector<int64_t> IdsInIndex(size_t index, const IndexKey& key);

private:
    struct Content;

    /// Null if the file cannot be loaded.
    Content* Access();
    void Load();
    ICfg* Decoded(size_t position);

    const TableType& m_Type;
    FileSource m_Source;
    std::unique_ptr<Content> m_Content;
    uint64_t m_ReportedFrame = 0;
};

} // namespace Cfg
