// Reads a file as the table or constant set that its first byte picks. The outcome must be a logged error, a
// FormatError, or rows that can be written and read again unchanged.

#include "base/log/Log.h"
#include "base/text/FormatError.h"
#include "config/store/ConstantSet.h"
#include "config/store/Table.h"
#include "config/writer/ConfigWriter.h"

#include <cstdio>
#include <cstdlib>

namespace Cfg {
namespace {

class WholeTable : public Table
{
public:
    using Table::Table;

    /// One row of each id: the keys of the file are distinct, but the ids inside its rows need not be.
    std::vector<Ptr<ICfg>> SoundRows()
    {
        std::vector<Ptr<ICfg>> rows;
        std::set<int64_t> ids;
        for (size_t position = 0, count = Count(); position < count; ++position) {
            try {
                if (ICfg* row = RowAt(position); ids.insert(IdOf(*row)).second) {
                    rows.emplace_back(row);
                }
            } catch (const FormatError&) {
                // A damaged row must leave the others readable.
            }
        }
        return rows;
    }
};

void ReadTable(const TableType& type, Bytes file)
{
    const Bytes written = WriteTable(type, WholeTable(type, BytesSource(std::move(file))).SoundRows());
    if (WriteTable(type, WholeTable(type, BytesSource(written)).SoundRows()) != written) {
        std::fprintf(stderr, "the rows changed on their way through the writer and the reader\n");
        std::abort();
    }
}

/// A set may answer with any exception; the sanitizers watch for the other outcomes.
void IgnoreExceptions(const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception&) {
    }
}

void ReadSet(const SetType& type, Bytes file)
{
    constexpr size_t kMostConstants = 32;
    IgnoreExceptions([&] {
        const ConstantSet set(type, BytesSource(std::move(file)));
        for (size_t index = 0; index < std::min(type.Constants.size(), kMostConstants); ++index) {
            IgnoreExceptions([&] { set.ValueAt(index); });
        }
    });
}

} // namespace
} // namespace Cfg

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Cfg;
    if (size == 0) {
        return 0;
    }
    SetConsoleLogLevel(LogLevel::Exception);
    const size_t choice = data[0] % (AllTables().size() + AllSets().size());
    Bytes file(data + 1, data + size);
    if (choice < AllTables().size()) {
        ReadTable(*AllTables()[choice], std::move(file));
    } else {
        ReadSet(*AllSets()[choice - AllTables().size()], std::move(file));
    }
    FreeReleasedObjects();
    return 0;
}
