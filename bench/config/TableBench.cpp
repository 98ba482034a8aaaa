/*
 * Times two things about a config table: looking up rows by id, against a hash map of shared
 * pointers, and opening a table of 100,000 rows, against one of 10,000. `ShipTips` writes the
 * table file that `Tip::I()` then reads, so it has to run before a benchmark touches the table.
 */
#include "base/files/File.h"
#include "base/files/Path.h"
#include "config/tables/common.h"
#include "config/writer/ConfigWriter.h"
#include "engine/platform/Folders.h"
#include "support/Ratio.h"

namespace Cfg {
namespace {

using XCfg::Tip;

constexpr int kFirstId = 1'030'001;
constexpr int kLookedUpRows = 1000;

/// Makes this the table that `Tip::I()` reads.
void ShipTips(int count)
{
    std::vector<Ptr<ICfg>> rows;
    for (int i = 0; i < count; ++i) {
        const Ptr<Tip> tip = New<Tip>();
        tip->Id = kFirstId + i;
        tip->Content.Id = "LC_TIP_" + std::to_string(i);
        rows.push_back(tip);
    }
    File::WriteBytes(Path::Combine(engine::Folders::ReadOnly(), ConfigFilePath("Tip")), WriteTable(Tip::kTable, rows));
    // The written rows and the table loaded before are both let go and freed here, so that neither
    // lingers into the timing and the next access reads the new file.
    rows.clear();
    Tip::Clear();
    FreeReleasedObjects();
}

void Get(benchmark::State& state)
{
    ShipTips(kLookedUpRows);
    // Reading the table and checking each id once happen before the timing, so the loop below
    // measures only lookups that find their row.
    Tip::I().All();
    for (int id = kFirstId; id < kFirstId + kLookedUpRows; ++id) {
        if (const Ptr<Tip> row = Tip::I().Get(id); !row || row->Id != id) {
            state.SkipWithError("a shipped row is missing");
            return;
        }
    }
    for (auto _ : state) {
        for (int id = kFirstId; id < kFirstId + kLookedUpRows; ++id) {
            Ptr<Tip> row = Tip::I().Get(id);
            benchmark::DoNotOptimize(row);
        }
    }
}

void GetYardstick(benchmark::State& state)
{
    // std::shared_ptr counts atomically only in a process that has started a thread, as the client has.
    std::jthread([] {}).join();
    std::unordered_map<int, std::shared_ptr<Tip>> rows;
    for (int id = kFirstId; id < kFirstId + kLookedUpRows; ++id) {
        rows[id] = std::make_shared<Tip>();
    }
    for (auto _ : state) {
        for (int id = kFirstId; id < kFirstId + kLookedUpRows; ++id) {
            // Each id was inserted above, so `find` cannot miss. The copy raises and drops the
            // count, to match the `Ptr` that `Get` hands back.
            std::shared_ptr<Tip> row = rows.find(id)->second;
            benchmark::DoNotOptimize(row);
        }
    }
}

template <int RowCount>
void Open(benchmark::State& state)
{
    ShipTips(RowCount);
    for (auto _ : state) {
        // Dropping the table makes the `Count` below open it again, so each iteration times a
        // whole opening, along with the clearing of the last one.
        Tip::I().Clear();
        // A table that did not open has no rows, and would be quick for nothing.
        if (Tip::I().Count() != RowCount) {
            state.SkipWithError("the table did not open whole");
            break;
        }
    }
}

const bench::Ratio kGet("config_get", Get, GetYardstick, 2.0);
const bench::Ratio kOpenGrowth("config_open_growth", Open<100'000>, Open<10'000>, 12.0);

} // namespace
} // namespace Cfg
