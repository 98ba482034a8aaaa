#pragma once

#include "base/containers/OrderedMap.h"
#include "engine/tasks/Task.h"
#include "online/Fwd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace base {
class Json;
} // namespace base

namespace QEL {

class ISDKInfoProvider;

/// The front of the game's own analytics: each trace builds one record with the common header (session, sequence
/// number per table, game code, player, clock) and hands it to the record stream, which drops it until it has
/// started. Main thread, but for the map form of `TraceApplicationLog`, which any thread may call.
///
/// A free attribute whose name is taken already fails the trace with std::invalid_argument; its sequence number is
/// used up.
class SDKStatistics : public Object
{
public:
    using Texts = std::vector<std::string>;
    using Attributes = OrderedMap<std::string, std::optional<std::string>>;

    static constexpr std::string_view SequenceFile = "statistics_seq";

    void Init();
    /// A new session id, then the network record.
    void StartLogSession();
    /// The provider is asked on the main thread, so it may read the game's state; it must outlive the statistics.
    void AttachBasicDataPipeline(ISDKInfoProvider* pipeline);
    /// Once a frame: keeps what the provider says for the records of other threads.
    static void Update();
    /// Whether the record stream takes records.
    static bool Inited();

    static const std::string& SessionID();
    static void SetSessionID(std::string id);
    static int TestFlagProperty();
    static void SetTestFlagProperty(int flag);

    void TraceUserClick(const std::string& controlID, const std::string& fromPageID, const std::string& toPageID,
                        const std::string& businessName, const Texts& args = {}, const Texts* argsName = nullptr);
    void TraceUserEvent(const std::string& evtName, const std::string& evtParam, const Texts& args = {});
    void TraceUserEvent(const std::string& evtName, const std::string& evtParam, const std::string& paramterName,
                        const Texts& args);
    void TraceUserEvent(const std::string& evtName, const Texts& argparams, const Texts& args);
    void TraceApplicationLog(const std::string& evtName, const std::string& evtParam, const Texts& args = {});
    /// A missing value is recorded as empty text.
    static void TraceApplicationLog(const std::string& evtName, const Attributes& args);
    void TraceUserFte(const std::string& eventId, const std::string& taskId, const std::string& taskType,
                      const Texts& args = {});
    /// Waits until the player is known; the record keeps the time of the call.
    Task<> TraceUserSetting(std::string eventName, std::string beforeValue, std::string afterValue);
    void TraceClientNetWorkInfo();
    static void TraceClientHttpRequest(const std::string& version, const std::string& scheme, const std::string& host,
                                       int port, const std::string& path, const std::string& method, int code,
                                       const std::string& errorMessage, const std::string& remoteAddress, int timeTotal,
                                       int timeNameLookUp, int timeConnect, int timeAppConnect, int timeStartTransfer);
    static void TraceClientTcpConnect(const std::string& connectionId, const std::string& reason,
                                      const std::string& scheme, const std::string& host, int port,
                                      const std::string& errorMessage, const std::string& remoteAddress,
                                      int timeNameLookUp, int timeConnect, int timeAppConnect, int timeStartTransfer);
    static void TraceClientTcpDisconnect(const std::string& connectionId, const std::string& reason,
                                         const std::string& errorMessage, int64_t duration);
    static void TraceClientHeartbeatLatency(const std::string& connectionId, int64_t heartBeatTimes, int64_t timeSum,
                                            int64_t timeMin, int64_t timeMax, int64_t timeP25, int64_t timeP50,
                                            int64_t timeP75, int64_t timeP99);
    void TraceFps(const std::string& curQuality, const std::string& curStage, const std::vector<int>& fpsList,
                  float fpsListDuration);

    /// "Build" first, then the arguments under their names, or "attribute1" and on.
    static void AddCommonJsonAttrs(OrderedMap<std::string, std::string>& jsonAttrs, const Texts* args,
                                   const Texts* argsName);
};

/// The click and event traces as short calls, once the SDK has started.
struct BILog
{
    static void UserClick(const std::string& controlID, const std::string& fromPageID, const std::string& toPageID,
                          const std::string& businessName, const SDKStatistics::Texts& args = {},
                          const SDKStatistics::Texts* argsName = nullptr);
    static void UserEvent(const std::string& eventName, const std::string& eventParam,
                          const SDKStatistics::Texts& args = {});
    static void UserEvent(const std::string& eventName, const std::string& eventParam, const std::string& paramterName,
                          const SDKStatistics::Texts& args);
    static void UserEvent(const std::string& eventName, const SDKStatistics::Texts& args,
                          const SDKStatistics::Texts& argsName);
    /// The value as JSON text, in the writer's own compact form.
    static std::string SerializeObject(const Json& value);
};

} // namespace QEL
