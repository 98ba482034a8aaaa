#include "sdk/eventlog/PendingRecords.h"

#include "base/files/IoError.h"
#include "base/files/KeptFile.h"
#include "base/object/Immortal.h"
#include "engine/loop/FrameLoop.h"
#include "engine/tasks/ThreadPool.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/GlobalUtil.h"
#include "sdk/util/LogUtil.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

namespace ZUB::PendingRecords {
namespace {

using Records = std::vector<TextMap>;

/// One change of the list in the file at `Path`.
struct Change
{
    std::string Path;
    std::function<void(Records&)> Apply;
};

/// Ends the scheduled write too: the pool drops one that has not begun, and the next run's first change schedules its
/// own.
void FlushAtShutdown();

struct State
{
    State() { FrameLoop::On(FramePhase::Shutdown).Add(&FlushAtShutdown); }

    std::mutex ChangesMutex;
    std::deque<Change> Changes;
    /// Whether a job of the pool is on its way to write what waits. One at a time: a burst of records would otherwise
    /// hold a thread of the pool each, waiting for the file, and the pool's other work would wait behind them.
    bool IsWriteScheduled = false;
    std::mutex FileMutex;
};

/// The records of a text, or none when it is no list of records.
std::optional<Records> Parse(std::string_view text)
{
    try {
        const Json stored = Json::Parse(text);
        Records records;
        for (const Json& record : stored.AsArray()) {
            records.push_back(CommonUtil::DictObj2Str(record.AsObject()));
        }
        return records;
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

/// The list with a copy beside it, from which a list that is missing or damaged is read; with both lost, which the
/// read reports, the list starts empty.
KeptFile Kept(const std::string& path)
{
    return KeptFile(path, "The pending log records");
}

Records Load(const std::string& path)
{
    const std::optional<std::string> text =
        Kept(path).Read(KeptFile::ReadsWhen([](std::string_view text) { return Parse(text).has_value(); }));
    return text ? Parse(*text).value_or(Records()) : Records();
}

void Store(const std::string& path, const Records& records)
{
    Json list = Json::Array();
    for (const TextMap& record : records) {
        list.Add(Json::ObjectOf(record));
    }
    // Each write takes the whole list, so the next one tries again: a full disk is told once, not at every record.
    static std::atomic<bool> isFailing = false;
    try {
        Kept(path).Write(list.Dump());
    } catch (const IoError& error) {
        if (!isFailing.exchange(true)) {
            LogError(Format("[log info]:SerializeObject error {0}", error.what()));
        }
        return;
    }
    isFailing = false;
}

/// What waits. A write that a change scheduled ends when it finds nothing, and says so under the same lock, so that
/// the change that comes next schedules another.
std::deque<Change> TakeChanges(bool endsScheduledWrite)
{
    State& state = Immortal<State>();
    const std::scoped_lock lock(state.ChangesMutex);
    if (state.Changes.empty() && endsScheduledWrite) {
        state.IsWriteScheduled = false;
    }
    return std::exchange(state.Changes, {});
}

/// In their order, reading a file once and writing it once for all the changes to it that follow each other: each
/// read and write takes the whole list, which grows until the collector takes it.
void ApplyInOrder(std::deque<Change> changes)
{
    while (!changes.empty()) {
        const std::string path = changes.front().Path;
        Records records = Load(path);
        for (; !changes.empty() && changes.front().Path == path; changes.pop_front()) {
            Guarded([&] { changes.front().Apply(records); });
        }
        Store(path, records);
    }
}

void WriteUntilNothingWaits(bool endsScheduledWrite)
{
    State& state = Immortal<State>();
    const std::lock_guard lock(state.FileMutex);
    for (std::deque<Change> changes = TakeChanges(endsScheduledWrite); !changes.empty();
         changes = TakeChanges(endsScheduledWrite)) {
        ApplyInOrder(std::move(changes));
    }
}

void FlushAtShutdown()
{
    WriteUntilNothingWaits(true);
}

void ChangeLater(std::function<void(Records&)> apply)
{
    State& state = Immortal<State>();
    {
        const std::scoped_lock lock(state.ChangesMutex);
        state.Changes.push_back({GlobalUtil::sLogInfoPath(), std::move(apply)});
        if (std::exchange(state.IsWriteScheduled, true)) {
            return;
        }
    }
    RunOnThreadPool([] { WriteUntilNothingWaits(true); });
}

} // namespace

void SaveLogInfoAsync(TextMap record)
{
    // A record is dropped only as a copy of a stored one: two events of one millisecond are both kept, where the
    // second was lost.
    ChangeLater([record = std::move(record)](Records& records) {
        if (std::ranges::find(records, record) == records.end()) {
            records.push_back(record);
        }
    });
}

void DeleteLogInfoAsync(std::vector<TextMap> batch)
{
    SdkLog("=>DeleteLogInfoAsync");
    ChangeLater([batch = std::move(batch)](Records& records) {
        if (records.empty()) {
            SdkLog("DeleteLogInfoAsync  error! local list is empty! return");
            return;
        }
        for (const TextMap& record : batch) {
            std::erase(records, record);
        }
        SdkLog("<=DeleteLogInfoAsync");
    });
}

std::vector<TextMap> Read()
{
    Flush();
    return Load(GlobalUtil::sLogInfoPath());
}

void Flush()
{
    WriteUntilNothingWaits(false);
}

} // namespace ZUB::PendingRecords
