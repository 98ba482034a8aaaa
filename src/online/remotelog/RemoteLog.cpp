/*
 * Turns events of the running client into small key-value records, queues them and passes them to
 * SDKStatistics from a pool thread. The reporting methods build a record whose "log_type" names
 * its kind and give it to Send, which queues it and starts a worker unless one runs. The worker
 * waits until the statistics are initialised, then empties the queue in order of arrival. The
 * queue is shared with the pool thread under a mutex; the rest of the state belongs to the main
 * thread, which is why log lines are posted there first.
 */
#include "online/remotelog/RemoteLog.h"

#include "base/object/Immortal.h"
#include "base/text/FormatArg.h"
#include "base/text/Utf.h"
#include "core/log/D.h"
#include "core/web/WebUtils.h"
#include "engine/tasks/MainThread.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/tasks/Wait.h"
#include "net/events/NetReports.h"
#include "net/socket/NetUtils.h"
#include "net/time/GameTime.h"
#include "online/analytics/KinesisAnalytics.h"
#include "online/analytics/SDKStatistics.h"

#include <deque>
#include <limits>
#include <memory>
#include <mutex>

namespace QEL {
namespace {

struct RemoteLogState
{
    // MD5 of a text to the number of times it came again: 0 after the first sight, 2 after the
    // third. Entries stay until Forget.
    std::map<std::string, int> EventChecker;
    int64_t ApplicationPauseTime = 0;
    bool IsSending = false;
    std::unique_ptr<base::LogListener> Listener;
    // Kept so that Stop, or a second Start, can remove the subscription.
    std::optional<CallbackId> Ping;

    // Guards m_LogQueue, which the main thread fills and the pool thread empties.
    std::mutex Mutex;
    std::deque<RemoteLog::Record> m_LogQueue;
    CancellationSource Stopping;
};

// Never destroyed: the worker may still hand records on from its thread while the process ends.
RemoteLogState& State()
{
    return Immortal<RemoteLogState>();
}

/// The first `length` code units, as the engine counts them.
std::string Cut(const std::string& text, size_t length)
{
    // Counted in UTF-16 units, not bytes: a Chinese character takes three bytes in UTF-8 but
    // counts as one here.
    return ToUtf16(text).size() <= length ? text : Utf16Substring(text, 0, length);
}

/// True for a text that has not been seen before.
bool CheckAndBuildMsgKey(const std::string& text, std::string& key)
{
    if (text.empty()) {
        key.clear();
        return false;
    }
    key = NetUtils::GetMd5(text);
    auto [entry, isNew] = State().EventChecker.try_emplace(key, 0);
    if (!isNew) {
        ++entry->second;
    }
    return isNew;
}

std::string TextOf(const RemoteLog::Value& value)
{
    return std::visit(
        [](const auto& held) -> std::string {
            if constexpr (std::is_same_v<std::decay_t<decltype(held)>, std::string>) {
                return held;
            } else {
                return base::ToString(held);
            }
        },
        value);
}

/// Hands on what is queued, in order, until the pool stops; what is left waits for the next worker.
void SendInThread(const std::stop_token& stop)
{
    const KinesisAnalytics::OwnWork own;
    RemoteLogState& state = State();
    std::unique_lock lock(state.Mutex);
    while (!state.m_LogQueue.empty() && !stop.stop_requested()) {
        RemoteLog::Record record = std::move(state.m_LogQueue.front());
        state.m_LogQueue.pop_front();
        // Released while the record is converted and handed over, so that Send and QueuedCount on
        // the main thread need not wait for the statistics. It is taken again before the loop
        // condition looks at the queue.
        lock.unlock();
        const std::optional<RemoteLog::Value>& type = record["log_type"];
        const std::string eventName =
            type && std::holds_alternative<std::string>(*type) ? std::get<std::string>(*type) : "";
        SDKStatistics::Attributes attributes;
        for (const auto& [key, value] : record) {
            attributes[key] = value ? std::optional(TextOf(*value)) : std::nullopt;
        }
        // The record has left the queue by now and is not put back, so a failed hand-over is not
        // tried again.
        base::Guarded([&] { SDKStatistics::TraceApplicationLog(eventName, attributes); });
        lock.lock();
    }
}

/// Clears the mark of a running worker when the worker ends, also when the frame loop destroys it in its wait, so
/// that the next `Send` starts another.
struct WorkerEnd
{
    WorkerEnd() = default;
    WorkerEnd(const WorkerEnd&) = delete;
    WorkerEnd& operator=(const WorkerEnd&) = delete;
    ~WorkerEnd() { State().IsSending = false; }
};

/// Waits, on the main thread and without end but for a stop, until the record stream takes records; then hands
/// the queue on from a worker. A record that is queued while a worker ends is taken by another, since its sender saw
/// one running and started none.
Task<> RunWorker(CancellationToken stop)
{
    // Declared outside the try, so that the mark falls only after the handler below has run.
    const WorkerEnd end;
    try {
        co_await WaitUntil([] { return SDKStatistics::Inited(); }, stop);
        do {
            // This inner stop is the pool's token, not the one that RemoteLog::Stop cancels. A
            // drain under way therefore goes on after Stop; the outer token is looked at again
            // only between two drains.
            co_await RunOnThreadPool([](const std::stop_token& stop) { SendInThread(stop); });
        } while (RemoteLog::QueuedCount() > 0 && !stop.IsCancelled());
    } catch (...) {
        const KinesisAnalytics::OwnWork own;
        D::Exception("");
    }
}

/// Starts a worker unless one runs.
void StartWorker()
{
    RemoteLogState& state = State();
    if (state.IsSending) {
        return;
    }
    // Set before the call: should RunWorker finish within it, WorkerEnd has cleared the mark
    // already, and setting it afterwards would leave it on with no worker, so that no later record
    // would start one.
    state.IsSending = true;
    try {
        RunWorker(state.Stopping.Token());
    } catch (...) {
        // A throw that comes before the coroutine's body runs leaves no WorkerEnd to clear the
        // mark.
        state.IsSending = false;
        D::Exception("");
    }
}

RemoteLog::Record Of(std::string_view type)
{
    RemoteLog::Record record;
    record["log_type"] = std::string(type);
    return record;
}

} // namespace

void RemoteLog::Start()
{
    RemoteLogState& state = State();
    state.Listener = std::make_unique<base::LogListener>([](const base::LogMessage& message) {
        if (message.Level != base::LogLevel::Error && message.Level != base::LogLevel::Exception) {
            return;
        }
        // The record stream's own failures would come back as records that fail again.
        if (KinesisAnalytics::IsOwnLogLine(message.Text, message.Where.file_name())) {
            return;
        }
        // Not a call stack but the place of the log call, such as "a.cpp:12 void f()". It becomes
        // part of the repeat key, so the same text logged from two places gives two records.
        const std::string stack = std::string(message.Where.file_name()) + ":" + std::to_string(message.Where.line()) +
                                  " " + message.Where.function_name();
        // The listener may run on any thread, while the repeat check uses EventChecker without a
        // lock, hence the move to the main thread. The text is copied because the message is only
        // lent to this callback.
        MainThread::Post(
            [text = std::string(message.Text), stack, level = message.Level] { OnReceivedLog(text, stack, level); });
    });
    // On a second Start the old subscription goes first; otherwise each ping would be recorded
    // twice.
    if (state.Ping) {
        NetReports::I().ClientPing.Remove(*state.Ping);
    }
    state.Ping = NetReports::I().ClientPing.Add([](int current, int average) { ClientPing(current, average); });
    Common::ReportDownload = [](const std::string& url, const WebUtils::Result& result) {
        // A download too large for an int is reported as the largest int instead of wrapping to a
        // negative size.
        const auto size = static_cast<int>(std::min<size_t>(result.Data.size(), std::numeric_limits<int>::max()));
        ResourceUpdate(result.ResponseCode, url, size, result.ElapsedMilliseconds);
    };
    // Takes up what an earlier Stop left behind, without waiting for the next record.
    if (QueuedCount() > 0) {
        StartWorker();
    }
}

void RemoteLog::Stop()
{
    RemoteLogState& state = State();
    state.Listener.reset();
    if (state.Ping) {
        NetReports::I().ClientPing.Remove(*state.Ping);
        state.Ping.reset();
    }
    state.Stopping.Cancel();
    // The next worker waits afresh.
    state.Stopping = CancellationSource();
    Common::ReportDownload = nullptr;
}

void RemoteLog::Forget()
{
    RemoteLogState& state = State();
    const std::scoped_lock lock(state.Mutex);
    state.m_LogQueue.clear();
    state.EventChecker.clear();
    state.ApplicationPauseTime = 0;
}

void RemoteLog::OnReceivedLog(const std::string& logString, const std::string& stackTrace, base::LogLevel logType)
{
    // Cut before the key is computed, so two messages from one place that differ only after the
    // first 256 units count as the same text.
    const std::string message = Cut(logString, MaxExceptionMsgLen);
    const std::string stack = Cut(stackTrace, MaxExceptionStackLen);
    if (logType == base::LogLevel::Error) {
        Error(message, stack);
    } else if (logType == base::LogLevel::Exception) {
        Exception(message, stack);
    }
}

void RemoteLog::Exception(const std::string& msg, const std::string& stack)
{
    std::string key;
    if (!CheckAndBuildMsgKey(msg + ":" + stack, key)) {
        return;
    }
    Record record = Of("client_exception");
    record["key"] = key;
    record["msg"] = msg;
    record["stack"] = stack;
    Send(std::move(record));
}

void RemoteLog::Error(const std::string& className, const std::string& funcName, const std::string& error,
                      const std::string& stack)
{
    std::string key;
    // The key leaves out class and function: the same error and stack from another class is a
    // repeat. Exception uses the same table, so a text recorded by one of the two is not recorded
    // again by the other.
    if (!CheckAndBuildMsgKey(error + ":" + stack, key)) {
        return;
    }
    Record record = Of("client_logic_error");
    record["key"] = key;
    record["class"] = className;
    record["function"] = funcName;
    record["error"] = error;
    record["stack"] = stack;
    Send(std::move(record));
}

void RemoteLog::Log(const std::string& className, const std::string& funcName, const std::string& msg)
{
    // No repeat check here, unlike Error and Exception: each call gives a record.
    Record record = Of("client_common_log");
    record["class"] = className;
    record["function"] = funcName;
    record["msg"] = msg;
    Send(std::move(record));
}

void RemoteLog::FTE(int directionId, int64_t beginTime, int64_t useTime)
{
    Record record = Of("client_fte");
    record["direction_id"] = directionId;
    record["begin_time_ms"] = beginTime;
    record["use_time_ms"] = useTime;
    Send(std::move(record));
}

void RemoteLog::OnApplicationPause(bool isPause)
{
    RemoteLogState& state = State();
    const int64_t now = GameTime::I().LocalTime();
    // A pause reports the clock itself, a resume the time since the pause: paused at 1000 and
    // resumed at 4500, the records carry 1000 and 3500. A resume without a pause before it reports
    // 0. A pause longer than 2147483647 ms, nearly 25 days, comes out negative in the 32-bit
    // difference.
    int64_t time = 0;
    if (isPause) {
        state.ApplicationPauseTime = now;
        time = now;
    } else if (state.ApplicationPauseTime >= 1) {
        // On the low 32 bits, as the pause's length always was.
        time = static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(state.ApplicationPauseTime));
        // A second resume in a row then reports 0 instead of measuring from the old pause.
        state.ApplicationPauseTime = 0;
    }
    Record record = Of("client_application_pause");
    // Value has no bool among its types, so the flag travels as a number.
    record["pause"] = isPause ? 1 : 0;
    record["time_ms"] = time;
    Send(std::move(record));
}

void RemoteLog::ResourceUpdate(int64_t code, const std::string& name, int size, int64_t time)
{
    Record record = Of("client_resource_update");
    record["name"] = name;
    record["code"] = code;
    record["size"] = size;
    record["time_ms"] = time;
    Send(std::move(record));
}

void RemoteLog::LoadingTime(const std::string& controllerName, const std::string& flow, const std::string& session,
                            const std::string& code, float useTime, float allTime)
{
    Record record = Of("client_loading_time");
    record["controller_name"] = controllerName;
    record["flow"] = flow;
    record["session"] = session;
    record["code"] = code;
    record["use_time"] = useTime;
    record["all_time"] = allTime;
    Send(std::move(record));
}

void RemoteLog::ClientPing(int current, int average)
{
    Record record = Of("client_ping_time");
    record["current"] = current;
    record["average"] = average;
    Send(std::move(record));
}

void RemoteLog::InitBasicSDKTime(const std::string& name, int64_t time)
{
    Record record = Of("init_basic_sdk_time");
    record["name"] = name;
    record["time"] = time;
    Send(std::move(record));
}

void RemoteLog::ExtraSDK(const std::string& name, const std::string& code, const std::string& msg)
{
    Record record = Of("client_extra_sdk");
    record["name"] = name;
    record["code"] = code;
    record["msg"] = msg;
    Send(std::move(record));
}

std::optional<int> RemoteLog::RepeatsOf(const std::string& text)
{
    // The text must have the form that was hashed, the cut message, ":" and the cut stack, as in
    // "lost:a.cpp:3 f".
    const auto found = State().EventChecker.find(NetUtils::GetMd5(text));
    return found == State().EventChecker.end() ? std::nullopt : std::optional(found->second);
}

bool RemoteLog::IsSending()
{
    // Also true while the worker still waits for the statistics to start and has moved nothing.
    return State().IsSending;
}

size_t RemoteLog::QueuedCount()
{
    const std::scoped_lock lock(State().Mutex);
    return State().m_LogQueue.size();
}

void RemoteLog::Send(Record record)
{
    RemoteLogState& state = State();
    {
        // The scope ends before StartWorker, because the worker may come to QueuedCount, which
        // locks this same mutex, and a std::mutex must not be locked twice by one thread.
        const std::scoped_lock lock(state.Mutex);
        state.m_LogQueue.push_back(std::move(record));
    }
    StartWorker();
}

} // namespace QEL
