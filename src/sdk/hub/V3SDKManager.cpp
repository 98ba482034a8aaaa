#include "sdk/hub/V3SDKManager.h"

#include "base/object/Immortal.h"
#include "base/text/Strings.h"
#include "sdk/android/ZubSdk.h"
#include "sdk/device/Foundation.h"
#include "sdk/device/VXOpenUDID.h"
#include "sdk/dispatch/ThreadManager.h"
#include "sdk/dispatch/ZubThreadMgr.h"
#include "sdk/eventlog/UploadLogUtil.h"
#include "sdk/files/SDKFileServer.h"
#include "sdk/gateway/GatewayAnswers.h"
#include "sdk/gateway/LogHeartBeat.h"
#include "sdk/gateway/SDKGateway.h"
#include "sdk/hub/UpdateLoop.h"
#include "sdk/pay/SDKPayV3.h"
#include "sdk/push/SDKPush.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/GlobalUtil.h"

#include <algorithm>

namespace ZUB {

V3SDKManager& V3SDKManager::Instance()
{
    return Immortal<V3SDKManager>();
}

void V3SDKManager::Init(SDKAppInfo info, ManagerCallback callback, FoundationCallback foundationCallback)
{
    SdkLog("V3SDKManager...init");
    if (IsBlank(info.NameAddress)) {
        LogError("Name address invalid,Check and set it into SDKAppInfo.");
        callback(false, "Name address 参数为空,请检查并传入合法的地址。", "");
        foundationCallback(false);
        return;
    }
    if (info.DisableNewUpdateRegister) {
        SdkLog("Use old RegisterUpdate.");
        UpdateLoop::RegisterOldUpdate(Running());
    } else {
        SdkLog("Use new RegisterUpdate.");
        UpdateLoop::RegisterUpdate(Running());
    }
    appInfo = info;

    const auto onNames = [this, callback = std::move(callback)](bool success, const std::string& message) {
        OnNamesResult(success, message, callback);
    };
    const auto onDeviceId = [info = std::move(info), onNames, report = std::move(foundationCallback)](bool succeed) {
        SdkLog("Finish init foundation.succeed={0}", succeed);
        Names::SharedInstance().Init(info.GameId, info.GameVersion, info.Env, onNames, info.NameAddress);
        report(succeed);
    };
    Foundation::Init(false, true, onDeviceId);
    ZubSdk::Init();
    GlobalUtil::sDeviceInfo = Foundation::DeviceInfo();
}

void V3SDKManager::OnNamesResult(bool success, const std::string& message, const ManagerCallback& callback)
{
    SdkLog("V3SDKManager...init finish");
    try {
        // A request that failed on the way says why in plain text, which is no answer's JSON: it is the message, where
        // two empty texts left the caller's log and the remote log with a failed start and no cause.
        const Json answer = CommonUtil::String2dict(message);
        isInit = success;
        if (!answer.IsObject() || !answer.Contains("message")) {
            callback(success, message, "");
        } else {
            callback(success, answer.Get("message").Text(), answer.Get("data").Text());
        }
        UploadLogUtil::Instance().SetLogConfig(true);
    } catch (...) {
        const std::string exception = DescribeException(std::current_exception());
        SdkLog("V3SDKManager...init finish e:{0}", exception);
        callback(false, "Init Exception!", exception);
    }
}

void V3SDKManager::Init(std::string clientID, std::string clientKey, std::string clientVersion,
                        Names::NamesInitCallBack callBack, Names::Env env)
{
    ClientID = std::move(clientID);
    ClientKey = std::move(clientKey);
    ClientVersion = std::move(clientVersion);
    Env = env;
    Names::SharedInstance().Init(ClientID, ClientVersion, env, std::move(callBack));
    IsInit = true;
}

bool V3SDKManager::HasRegisterUpdate()
{
    return UpdateLoop::IsRegistered();
}

void V3SDKManager::Shutdown()
{
    std::exchange(m_Running, CancellationSource()).Cancel();
    ShuttingDown();

    LogHeartBeat::Reset();
    SDKPush::Reset();
    SDKFileServer::Reset();
    UploadLogUtil::Instance().Reset();
    Names::SharedInstance().Reset();
    VXOpenUDID::Reset();
    Foundation::Reset();
    GlobalUtil::Reset();
    SDKPayV3::Reset();
    ThreadManager::Clear();
    ZubThreadMgr::CloseThreadAll();
    ZubThreadMgr::Clear();

    Logout();
    appInfo.reset();
    isInit = IsInit = false;
    ClientID = ClientKey = ClientVersion = "";
}

void V3SDKManager::SetGooglePlayServiceCheck(bool enable)
{
    GlobalUtil::sGooglePlayServiceCheck = enable;
}

void V3SDKManager::SetInternalLogEnable(bool enable)
{
    LogUtil::SetInternalLogEnable(enable);
}

bool V3SDKManager::HasChannelExitDialog() const
{
    return ZubSdk::HasChannelExitDialog();
}

void V3SDKManager::ExitGame(const ManagerCallback& callback)
{
    ZubSdk::ExitGame(callback);
}

void V3SDKManager::SetCommonCallback(const ExitCallBack& callBack)
{
    ZubSdk::SetAntiAddictionListener(callBack);
    ZubSdk::SetMustUpdateListener(callBack);
    ZubSdk::SetRejectPrivacyListener(callBack);
}

void V3SDKManager::GetEntrance(const EntranceCallBack& entranceCallBack, const std::string& udid,
                               std::optional<HttpDeadline> deadline)
{
    SDKGateway::GetEntrance(entranceCallBack, udid, deadline);
}

void V3SDKManager::GetPackagedEntrance(EntranceResultCallback callback, const std::string& udid)
{
    SDKGateway::GetEntrance(EntranceReader(std::move(callback)), udid);
}

void V3SDKManager::GetClientConfig(const std::string& udid, ClientConfigCallBack callBack)
{
    SDKGateway::GetClientConfig(udid, ClientConfigReader(std::move(callBack)));
}

void V3SDKManager::Logout()
{
    AuthResultInfo = {};
    GateWayResultInfo = {};
    CharacterInfo = {};
}

void V3SDKManager::RegisterEvent(V3EventType type, EventCallback callback, const void* listener)
{
    m_EventsByType.Register(type, std::move(callback), listener);
}

void V3SDKManager::RegisterEvent(const std::string& eventName, EventCallback callback, const void* listener)
{
    m_EventsByName.Register(eventName, std::move(callback), listener);
}

void V3SDKManager::UnregisterEvent(V3EventType type, const void* listener)
{
    m_EventsByType.Unregister(type, listener);
}

void V3SDKManager::UnregisterEvent(const std::string& eventName, const void* listener)
{
    m_EventsByName.Unregister(eventName, listener);
}

void V3SDKManager::UnregisterEvent(V3EventType type)
{
    m_EventsByType.RemoveEvent(type);
}

void V3SDKManager::UnregisterEvent(const std::string& eventName)
{
    m_EventsByName.RemoveEvent(eventName);
}

void V3SDKManager::UnregisterListener(const void* listener)
{
    m_EventsByType.RemoveListener(listener);
}

void V3SDKManager::FireEvent(V3EventType type, const EventArgs& args)
{
    m_EventsByType.Fire(type, args);
}

void V3SDKManager::FireEvent(const std::string& eventName, const EventArgs& args)
{
    m_EventsByName.Fire(eventName, args);
}

std::vector<std::string> V3SDKManager::GetEventNames() const
{
    return m_EventsByName.Keys();
}

void V3SDKManager::RegistNotificationListener(const NotificationDelegate& listener)
{
    if (std::ranges::find(m_NotificationListeners, listener) == m_NotificationListeners.end()) {
        m_NotificationListeners.push_back(listener);
    }
}

void V3SDKManager::PushNotification(V3NotificationType type, const std::any& obj)
{
    for (const NotificationDelegate& listener : std::vector(m_NotificationListeners)) {
        listener(type, obj);
    }
}

void V3SDKManager::RemoveNotification(const NotificationDelegate& listener)
{
    std::erase(m_NotificationListeners, listener);
}

void V3SDKManager::RemoveAllNotification()
{
    m_NotificationListeners.clear();
}

} // namespace ZUB
