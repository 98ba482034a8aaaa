#include "sdk/eventlog/PendingRecords.h"

#include "base/files/IoError.h"
#include "base/files/KeptFile.h"
#include "base/object/Immortal.h"
#include "engine/loop/FrameLoop.h"
#include "engine/tasks/ThreadPool.h"
#include "sdk/dispatch/ActionQueue.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/GlobalUtil.h"
#include "sdk/util/LogUtil.h"

#include <algorithm>
#include <atomic>

namespace ZUB::PendingRecords {
namespace {

using Records = std::vector<TextMap>;

struct State
{
    State() { FrameLoop::On(FramePhase::Shutdown).Add(&Flush); }

    ActionQueue Changes;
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
    // Each change writes the whole list, so the next one tries again: a full disk is told once, not at every record.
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

template <class Change>
void ChangeLater(Change change)
{
    Immortal<State>().Changes.Push([path = GlobalUtil::sLogInfoPath(), change = std::move(change)] {
        Records records = Load(path);
        change(records);
        Store(path, records);
    });
    RunOnThreadPool([] { Flush(); });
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
    State& state = Immortal<State>();
    const std::lock_guard lock(state.FileMutex);
    state.Changes.Drain();
}

} // namespace ZUB::PendingRecords
