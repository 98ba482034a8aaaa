#pragma once

#include "base/containers/OrderedMap.h"
#include "base/log/Log.h"
#include "online/Fwd.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace QEL {

/// Small diagnostic records about the running client, sent as application-log records of the analytics: engine
/// errors and exceptions (each distinct text once), pauses, downloads, loading times, pings, and the SDK's start-up.
/// Records wait in a queue until the statistics have started; one worker at a time hands them on. Main thread, but
/// for the engine's log, which any thread may write.
class RemoteLog
{
public:
    using Value = std::variant<std::string, int, int64_t, float>;
    using Record = OrderedMap<std::string, std::optional<Value>>;

    static constexpr size_t MaxExceptionMsgLen = 256;
    static constexpr size_t MaxExceptionStackLen = 512;

    /// Listens to the engine's errors, once however often it is called, and reports the connection's pings.
    static void Start();
    /// Stops listening and ends the worker's wait; what waits stays queued for the next record or `Start`.
    static void Stop();
    /// Once stopped and no longer sending: drops what waits and forgets the texts seen, as a new process has neither;
    /// for a test that follows another.
    static void Forget();

    static void OnReceivedLog(const std::string& logString, const std::string& stackTrace, base::LogLevel logType);

    static void Exception(const std::string& msg, const std::string& stack);
    static void Error(const std::string& className, const std::string& funcName, const std::string& error,
                      const std::string& stack);
    static void Error(const std::string& error, const std::string& stack) { Error("", "", error, stack); }
    static void Log(const std::string& className, const std::string& funcName, const std::string& msg);
    static void FTE(int directionId, int64_t beginTime, int64_t useTime);
    static void OnApplicationPause(bool isPause);
    static void ResourceUpdate(int64_t code, const std::string& name, int size, int64_t time);
    static void LoadingTime(const std::string& controllerName, const std::string& flow, const std::string& session,
                            const std::string& code, float useTime, float allTime);
    static void ClientPing(int current, int average);
    static void InitBasicSDKTime(const std::string& name, int64_t time);
    static void ExtraSDK(const std::string& name, const std::string& code, const std::string& msg);

    /// How often a text was seen again after its first record; nothing for one never seen.
    static std::optional<int> RepeatsOf(const std::string& text);
    /// Whether a worker is handing records on.
    static bool IsSending();
    /// The records that wait.
    static size_t QueuedCount();

private:
    static void Send(Record record);
};

} // namespace QEL
