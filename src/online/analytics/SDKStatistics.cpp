/*
 * Turns calls about clicks, events, network activity and frame rates into analytics records and
 * hands them to the Kinesis processor. A typical trace takes a record with the common header from
 * NewRecord, fills in its own fields, adds free attributes and passes it to Send with the same
 * table. Session, version, device and player sit in one state behind a mutex, which is not held
 * while the info provider is asked. Init has to run before StartLogSession, whose network record
 * carries the version. BILog forwards to the instance that SDKHandler holds.
 */
#include "online/analytics/SDKStatistics.h"

#include "base/crypto/SecureRandom.h"
#include "base/json/Json.h"
#include "base/object/Immortal.h"
#include "base/text/EnumNames.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "core/app/ISDKInfoProvider.h"
#include "core/log/D.h"
#include "core/prefs/FilePrefs.h"
#include "core/quality/GameQuality.h"
#include "core/time/TimeUtil.h"
#include "engine/platform/Device.h"
#include "engine/tasks/MainThread.h"
#include "engine/tasks/Wait.h"
#include "net/events/NetReports.h"
#include "net/socket/NetUtils.h"
#include "net/time/GameTime.h"
#include "online/analytics/DefaultKinesisProcessor.h"
#include "online/analytics/KinesisAnalytics.h"
#include "online/handler/SDKHandler.h"
#include "online/platform/AppInfos.h"
#include "online/platform/PlatformInfo.h"
#include "online/settings/SDKConfig.h"
#include "protocol/messages/analytics.h"
#include "sdk/device/Foundation.h"

#include <mutex>
#include <stdexcept>
#include <utility>

namespace QEL {
namespace {

using EventInfo = SDKConfig::KinesisConfig::EventInfo;
using Kinesis = SDKConfig::KinesisConfig;

// Shared by the main thread and by threads that write application logs. Init fills the version,
// the device id and the test flag; the session id stays empty until SetSessionID is called.
struct StatisticsState
{
    // Not recursive: code that holds it must not call PlayerID or LockedText, which lock it
    // themselves.
    std::mutex Mutex;
    std::string SessionID;
    int TestFlag = 0;
    std::string AppVersion;
    std::string UDID;
    /// Asked on the main thread only: the game's facts are main-thread state.
    ISDKInfoProvider* m_CurSDKInfoProvider = nullptr;
    /// What the provider said last, for the records of other threads.
    int64_t LastPlayerID = 0;
};

// Never destroyed: the remote log's worker may still trace from its thread while the process ends.
StatisticsState& State()
{
    return Immortal<StatisticsState>();
}

/// The player as the provider knows it, or nothing while none is attached. Off the main thread, the player of the
/// last frame.
std::optional<int64_t> PlayerID()
{
    StatisticsState& state = State();
    ISDKInfoProvider* provider = nullptr;
    {
        // The lock covers only the look at the state and ends before the provider is called. A
        // provider that came back into the statistics, for instance by tracing, would otherwise
        // wait on a mutex its own thread holds.
        const std::scoped_lock lock(state.Mutex);
        if (!state.m_CurSDKInfoProvider) {
            return std::nullopt;
        }
        // Other threads get the remembered number, which is 0 until the main thread has asked an
        // attached provider for the first time.
        if (!MainThread::IsCurrent()) {
            return state.LastPlayerID;
        }
        provider = state.m_CurSDKInfoProvider;
    }
    const int64_t id = provider->GetPlayerID();
    const std::scoped_lock lock(state.Mutex);
    state.LastPlayerID = id;
    return id;
}

// Fails on a duplicate key instead of overwriting. A caller that names one of its arguments
// "Build" therefore gets the exception, because AddCommonJsonAttrs has already put that key in.
void AddAttr(OrderedMap<std::string, std::string>& attrs, const std::string& key, std::string value)
{
    if (!attrs.emplace(key, std::move(value)).second) {
        throw std::invalid_argument("An item with the same key has already been added: " + key);
    }
}

int TestFlagOfEnvironment()
{
    // Entrance type 3 gives flag 0, and every other type gives 1.
    return AppInfos::EntranceType() != 3 ? 1 : 0;
}

/// The common header, with the table's next sequence number.
template <class Record>
Ptr<Record> NewRecord(const EventInfo& table)
{
    // Stays in scope for the whole build of the header; Send opens another one for handing the
    // record over.
    const KinesisAnalytics::OwnWork own;
    auto record = New<Record>();
    StatisticsState& state = State();
    // The store of the profile's folder now, not of the one at the first record: a new profile starts its numbers anew.
    const int64_t sid = FilePrefs::I(SDKStatistics::SequenceFile).Add("Kinesis_" + table.EventName, 1, 0);
    // Asked before the lock below is taken, because PlayerID locks the same mutex.
    const std::optional<int64_t> player = PlayerID();
    const std::scoped_lock lock(state.Mutex);
    record->TestFlag = state.TestFlag;
    record->Sid = sid;
    record->GameCd = Kinesis::GameCD;
    // No provider gives empty text, while a provider that reports player 0 gives "0", so the two
    // cases stay distinct in the records.
    record->UserId = player ? std::to_string(*player) : "";
    record->CreatedAt = TimeUtil::GetUtcTime();
    record->SessionId = state.SessionID;
    return record;
}

// The table must be the one the record was numbered for, since it supplies the event and parameter
// names here. Without a processor the record is dropped, though its sequence number has been
// spent.
void Send(const EventInfo& table, Ptr<cspb::IMessage> record)
{
    const KinesisAnalytics::OwnWork own;
    // The shared pointer keeps the processor alive until TraceEvent returns, even if another owner
    // lets go of it meanwhile.
    if (const std::shared_ptr<DefaultKinesisProcessor> processor = KinesisAnalytics::Processor()) {
        processor->TraceEvent(table.EventName, table.ParameterName, std::move(record));
    }
}

// Takes a pointer to the member, so that one function serves each text of the state. It returns a
// copy made under the lock; a reference would be read after the lock had ended.
std::string LockedText(std::string StatisticsState::* member)
{
    const std::scoped_lock lock(State().Mutex);
    return State().*member;
}

/// An application log's record: the event's name, the version, the event's parameter and the device.
Ptr<ClientApplicationLog> NewApplicationLog(const std::string& evtName, std::string evtParam)
{
    // The table is fixed here, so both forms of TraceApplicationLog have to send the result to the
    // application log table. "EventParamter" and "UDID" are taken from now on and cannot be used
    // as names by the caller.
    auto record = NewRecord<ClientApplicationLog>(Kinesis::Event_Application_Log);
    record->EventName = evtName;
    record->AppVersion = LockedText(&StatisticsState::AppVersion);
    AddAttr(record->JsonAttrs, "EventParamter", std::move(evtParam));
    AddAttr(record->JsonAttrs, "UDID", LockedText(&StatisticsState::UDID));
    return record;
}

/// The connection to the game server reports its connects and disconnects here, once.
void InstallConnectionReports()
{
    static bool installed = false;
    // The exchange returns the old value: false on the first call, which goes on, and true
    // afterwards. A second Init would otherwise add the handlers again and record each connect
    // twice.
    if (std::exchange(installed, true)) {
        return;
    }
    // The handlers capture nothing and call static traces, so they do not depend on the lifetime
    // of a SDKStatistics object.
    NetReports::I().TraceClientTcpConnect.Add([](const TcpConnectReport& report) {
        SDKStatistics::TraceClientTcpConnect(report.ConnectionId, report.Reason, report.Scheme, report.Host,
                                             report.Port, report.ErrorMessage, report.RemoteAddress,
                                             report.TimeNameLookUp, report.TimeConnect, report.TimeAppConnect,
                                             report.TimeStartTransfer);
    });
    NetReports::I().TraceClientTcpDisconnect.Add([](const TcpDisconnectReport& report) {
        SDKStatistics::TraceClientTcpDisconnect(report.ConnectionId, report.Reason, report.ErrorMessage,
                                                report.Duration);
    });
}

} // namespace

void SDKStatistics::Init()
{
    // Fetched before the lock, so that the platform call does not run while other threads wait for
    // the state.
    const std::string udid = PlatformInfo::I().GetUDID();
    {
        const std::scoped_lock lock(State().Mutex);
        State().TestFlag = TestFlagOfEnvironment();
        State().AppVersion = AppInfos::Version();
        State().UDID = udid;
    }
    // Comes after the state is filled, so records that follow the start of the stream find the
    // version and device id in place.
    KinesisAnalytics::Init();
    InstallConnectionReports();
}

void SDKStatistics::StartLogSession()
{
    // The id is set first, because the network record that follows takes its session from the
    // state.
    SetSessionID(ToLower(NewGuidDigits()));
    TraceClientNetWorkInfo();
}

// A null pipeline detaches the provider, after which records carry an empty user id.
void SDKStatistics::AttachBasicDataPipeline(ISDKInfoProvider* pipeline)
{
    {
        // This block must close before PlayerID runs, which takes the same lock. That call stores
        // the player at once, so other threads need not wait for the next Update to see it.
        const std::scoped_lock lock(State().Mutex);
        State().m_CurSDKInfoProvider = pipeline;
    }
    PlayerID();
}

void SDKStatistics::Update()
{
    // The result is not needed; the call is made because PlayerID stores the number it reads on
    // the main thread.
    PlayerID();
}

bool SDKStatistics::Inited()
{
    // The same condition under which Send passes a record on instead of dropping it.
    return KinesisAnalytics::Processor() != nullptr;
}

const std::string& SDKStatistics::SessionID()
{
    return State().SessionID;
}

void SDKStatistics::SetSessionID(std::string id)
{
    const std::scoped_lock lock(State().Mutex);
    State().SessionID = std::move(id);
}

int SDKStatistics::TestFlagProperty()
{
    return State().TestFlag;
}

// Replaces the flag that Init derived from the environment, for records built by NewRecord from
// now on. Another Init derives it afresh, and TraceUserSetting does not look at it.
void SDKStatistics::SetTestFlagProperty(int flag)
{
    const std::scoped_lock lock(State().Mutex);
    State().TestFlag = flag;
}

// Wrong counts are logged but do not stop the trace: more than five arguments are all recorded,
// and surplus names are ignored. With the arguments a, b, c and the single name x, the attributes
// are x=a, attribute2=b and attribute3=c. Null arguments leave just "Build", whatever the names
// are.
void SDKStatistics::AddCommonJsonAttrs(OrderedMap<std::string, std::string>& jsonAttrs, const Texts* args,
                                       const Texts* argsName)
{
    AddAttr(jsonAttrs, "Build", std::string(AppInfos::BuildVersionCode));
    if (!args) {
        return;
    }
    if (args->size() > 5) {
        D::Error("打点事件参数过多....");
    }
    if (argsName && argsName->size() != args->size()) {
        D::Error("打点事件 和 变量不匹配....");
    }
    for (size_t i = 0; i < args->size(); ++i) {
        // The number in a made-up name is the argument's position counted from 1, not a count of
        // the unnamed ones.
        const std::string key =
            argsName && i < argsName->size() ? (*argsName)[i] : Format("attribute{0}", static_cast<int>(i + 1));
        AddAttr(jsonAttrs, key, (*args)[i]);
    }
}

void SDKStatistics::TraceUserClick(const std::string& controlID, const std::string& fromPageID,
                                   const std::string& toPageID, const std::string& businessName, const Texts& args,
                                   const Texts* argsName)
{
    auto record = NewRecord<UserClick>(Kinesis::Event_UserClick);
    // Clicks have no event id of their own, so each carries the same fixed text.
    record->EventId = "-1";
    record->ControlId = controlID;
    record->FromPageId = fromPageID;
    record->ToPageId = toPageID;
    record->BusinessName = businessName;
    AddCommonJsonAttrs(record->JsonAttrs, &args, argsName);
    Send(Kinesis::Event_UserClick, record);
}

void SDKStatistics::TraceUserEvent(const std::string& evtName, const std::string& evtParam, const Texts& args)
{
    // The key's spelling is part of the recorded data and matches the one in NewApplicationLog.
    // Changing it in one place would split the attribute over two names.
    TraceUserEvent(evtName, evtParam, "EventParamter", args);
}

void SDKStatistics::TraceUserEvent(const std::string& evtName, const std::string& evtParam,
                                   const std::string& paramterName, const Texts& args)
{
    auto record = NewRecord<UserEvent>(Kinesis::Event_UserEvent);
    record->EventName = evtName;
    // Goes in before the common attributes, so a parameter named "Build" or, when there are
    // arguments, "attribute1" makes the later insertion throw.
    AddAttr(record->JsonAttrs, paramterName, evtParam);
    AddCommonJsonAttrs(record->JsonAttrs, &args, nullptr);
    Send(Kinesis::Event_UserEvent, record);
}

// Despite its name, args holds the names here and argparams the values. Swapping them at a call
// still compiles, since both are lists of texts.
void SDKStatistics::TraceUserEvent(const std::string& evtName, const Texts& argparams, const Texts& args)
{
    auto record = NewRecord<UserEvent>(Kinesis::Event_UserEvent);
    record->EventName = evtName;
    AddCommonJsonAttrs(record->JsonAttrs, &argparams, &args);
    Send(Kinesis::Event_UserEvent, record);
}

void SDKStatistics::TraceApplicationLog(const std::string& evtName, const std::string& evtParam, const Texts& args)
{
    // The resulting attributes stand in this order: event parameter, device id, build, then the
    // arguments as attribute1 and on.
    const Ptr<ClientApplicationLog> record = NewApplicationLog(evtName, evtParam);
    AddCommonJsonAttrs(record->JsonAttrs, &args, nullptr);
    Send(Kinesis::Event_Application_Log, record);
}

void SDKStatistics::TraceApplicationLog(const std::string& evtName, const Attributes& args)
{
    // The event parameter is present but empty in this form; the details travel under the map's
    // own keys, which must differ from "EventParamter", "UDID" and "Build".
    const Ptr<ClientApplicationLog> record = NewApplicationLog(evtName, "");
    AddAttr(record->JsonAttrs, "Build", std::string(AppInfos::BuildVersionCode));
    for (const auto& [key, value] : args) {
        AddAttr(record->JsonAttrs, key, value.value_or(""));
    }
    Send(Kinesis::Event_Application_Log, record);
}

void SDKStatistics::TraceUserFte(const std::string& eventId, const std::string& taskId, const std::string& taskType,
                                 const Texts& args)
{
    auto record = NewRecord<UserFte>(Kinesis::Event_UserFte);
    record->EventId = eventId;
    record->TaskId = taskId;
    record->TaskType = taskType;
    AddCommonJsonAttrs(record->JsonAttrs, &args, nullptr);
    Send(Kinesis::Event_UserFte, record);
}

// The texts are taken by value because the coroutine may be suspended for a long time, and
// references to a caller's temporaries would dangle by then.
Task<> SDKStatistics::TraceUserSetting(std::string eventName, std::string beforeValue, std::string afterValue)
{
    // Filled by hand instead of through NewRecord, which would fix the player at once. The clock
    // and session are read before the wait, so they belong to the moment the setting changed, even
    // if a new session starts meanwhile.
    auto record = New<UserClientSetting>();
    record->GameCd = Kinesis::GameCD;
    record->CreatedAt = TimeUtil::GetUtcTime();
    record->SessionId = SessionID();
    // A missing provider and a player number of 0 both count as unknown and keep the record
    // waiting.
    co_await WaitUntil([] { return PlayerID().value_or(0) != 0; });
    record->UserId = std::to_string(*PlayerID());
    record->EventId = eventName;
    record->BeforeValue = beforeValue;
    record->AfterValue = afterValue;
    // Read from the environment again, not from the state, so a flag set through
    // SetTestFlagProperty has no effect on this record.
    record->TestFlag = TestFlagOfEnvironment();
    AddAttr(record->JsonAttrs, "DefaultQulity", EnumName(GameQuality::GetDefaultQuality()));
    AddAttr(record->JsonAttrs, "OpenUDID", LockedText(&StatisticsState::UDID));
    Send(Kinesis::Event_UserSetting, record);
}

void SDKStatistics::TraceClientNetWorkInfo()
{
    auto record = NewRecord<ClientNetworkInfo>(Kinesis::Event_ClientNetworkInfo);
    record->Platform = EnumName(ZUB::Foundation::Platform());
    record->OSVersion = ZUB::Foundation::OSVersion();
    record->BundleId = SDKConfig::AndroidBundleID();
    // Read through LockedText, which gives empty text if Init has not run yet.
    record->BundleVersion = LockedText(&StatisticsState::AppVersion);
    record->LocaleCountry = ZUB::Foundation::LocaleCountryCode();
    record->LocaleLanguage = ZUB::Foundation::LocaleLanguageCode();
    record->PublicAddress = NetUtils::GetIPAddress();
    record->NetworkType = EnumName(ZUB::Foundation::CurrentNetworkReachability());
    Send(Kinesis::Event_ClientNetworkInfo, record);
}

// Passes the values on unchecked. A caller without timings for the single phases gives -1 for
// them, as Entrance::RequestWeb does, which keeps them apart from a measured 0.
void SDKStatistics::TraceClientHttpRequest(const std::string& version, const std::string& scheme,
                                           const std::string& host, int port, const std::string& path,
                                           const std::string& method, int code, const std::string& errorMessage,
                                           const std::string& remoteAddress, int timeTotal, int timeNameLookUp,
                                           int timeConnect, int timeAppConnect, int timeStartTransfer)
{
    auto record = NewRecord<ClientHttpRequest>(Kinesis::Event_ClientHttpRequest);
    record->Version = version;
    record->Scheme = scheme;
    record->Host = host;
    record->Port = port;
    record->Path = path;
    record->Method = method;
    record->Code = code;
    record->ErrorMessage = errorMessage;
    record->RemoteAddress = remoteAddress;
    record->TimeTotal = timeTotal;
    record->TimeNameLookup = timeNameLookUp;
    record->TimeConnect = timeConnect;
    record->TimeAppConnect = timeAppConnect;
    record->TimeStartTransfer = timeStartTransfer;
    Send(Kinesis::Event_ClientHttpRequest, record);
}

// Reached from the handler that InstallConnectionReports adds; the connection id is what ties this
// record to the later disconnect and heartbeat records.
void SDKStatistics::TraceClientTcpConnect(const std::string& connectionId, const std::string& reason,
                                          const std::string& scheme, const std::string& host, int port,
                                          const std::string& errorMessage, const std::string& remoteAddress,
                                          int timeNameLookUp, int timeConnect, int timeAppConnect,
                                          int timeStartTransfer)
{
    auto record = NewRecord<ClientTCPConnect>(Kinesis::Event_ClientTCPConnect);
    record->ConnectionId = connectionId;
    record->Reason = reason;
    record->Scheme = scheme;
    record->Host = host;
    record->Port = port;
    record->ErrorMessage = errorMessage;
    record->RemoteAddress = remoteAddress;
    record->TimeNameLookup = timeNameLookUp;
    record->TimeConnect = timeConnect;
    record->TimeAppconnect = timeAppConnect;
    record->TimeStarttransfer = timeStartTransfer;
    Send(Kinesis::Event_ClientTCPConnect, record);
}

void SDKStatistics::TraceClientTcpDisconnect(const std::string& connectionId, const std::string& reason,
                                             const std::string& errorMessage, int64_t duration)
{
    auto record = NewRecord<ClientTCPDisconnect>(Kinesis::Event_ClientTCPDisconnect);
    record->ConnectionId = connectionId;
    record->Reason = reason;
    record->ErrorMessage = errorMessage;
    record->Duration = duration;
    Send(Kinesis::Event_ClientTCPDisconnect, record);
}

// The figures arrive already summarised; nothing is computed or checked here, so the caller must
// pass them in the declared order, which the compiler cannot verify between equal types.
void SDKStatistics::TraceClientHeartbeatLatency(const std::string& connectionId, int64_t heartBeatTimes,
                                                int64_t timeSum, int64_t timeMin, int64_t timeMax, int64_t timeP25,
                                                int64_t timeP50, int64_t timeP75, int64_t timeP99)
{
    auto record = NewRecord<ClientHeartbeatLatency>(Kinesis::Event_ClientHeartbeatLatency);
    record->ConnectionId = connectionId;
    record->HeartBeatTimes = heartBeatTimes;
    record->TimeSum = timeSum;
    record->TimeMin = timeMin;
    record->TimeMax = timeMax;
    record->TimeP25 = timeP25;
    record->TimeP50 = timeP50;
    record->TimeP75 = timeP75;
    record->TimeP99 = timeP99;
    Send(Kinesis::Event_ClientHeartbeatLatency, record);
}

void SDKStatistics::TraceFps(const std::string& curQuality, const std::string& curStage,
                             const std::vector<int>& fpsList, float fpsListDuration)
{
    auto record = NewRecord<ClientFps>(Kinesis::Event_Fps);
    record->GameQuality = curQuality;
    record->Stage = curStage;
    record->SinceStartup = static_cast<float>(GameTime::I().Time());
    // Copies the samples, so the caller may clear or reuse its list as soon as the call returns.
    record->FpsArr.assign(fpsList.begin(), fpsList.end());
    record->FpsArrDuration = fpsListDuration;
    Send(Kinesis::Event_Fps, record);
}

namespace {

// Throws when SDKHandler has no statistics yet, so a BILog trace made too early fails visibly
// instead of being lost. The pointer is looked up on each call and not kept.
SDKStatistics& Statistics()
{
    SDKStatistics* statistics = SDKHandler::Statistics();
    if (!statistics) {
        throw std::logic_error("the statistics start with the SDK");
    }
    return *statistics;
}

} // namespace

void BILog::UserClick(const std::string& controlID, const std::string& fromPageID, const std::string& toPageID,
                      const std::string& businessName, const SDKStatistics::Texts& args,
                      const SDKStatistics::Texts* argsName)
{
    Statistics().TraceUserClick(controlID, fromPageID, toPageID, businessName, args, argsName);
}

void BILog::UserEvent(const std::string& eventName, const std::string& eventParam, const SDKStatistics::Texts& args)
{
    Statistics().TraceUserEvent(eventName, eventParam, args);
}

void BILog::UserEvent(const std::string& eventName, const std::string& eventParam, const std::string& paramterName,
                      const SDKStatistics::Texts& args)
{
    Statistics().TraceUserEvent(eventName, eventParam, paramterName, args);
}

// The order is values first, then names, the same as in the TraceUserEvent overload it calls.
void BILog::UserEvent(const std::string& eventName, const SDKStatistics::Texts& args,
                      const SDKStatistics::Texts& argsName)
{
    Statistics().TraceUserEvent(eventName, args, argsName);
}

// Does not go through Statistics, so it also works before the SDK has started.
std::string BILog::SerializeObject(const Json& value)
{
    return value.Dump();
}

} // namespace QEL
