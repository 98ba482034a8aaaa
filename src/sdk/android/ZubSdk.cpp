#include "sdk/android/ZubSdk.h"

#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "engine/java/Java.h"
#include "sdk/dispatch/ThreadManager.h"
#include "sdk/util/LogUtil.h"

#include <algorithm>

namespace ZUB {
namespace {

using Login::Platform;
using Login::ResultCode;

struct Store
{
    std::string_view Code;
    Platform LoginPlatform;
    const char* PayProvider;
};

constexpr Store kStores[] = {
    {"huawei", Platform::HuaweiHms, "huaweihms"},
    {"mi", Platform::XiaoMi, "xiaomi"},
    {"oppo", Platform::Oppo, "oppo"},
    {"jiuyou", Platform::NineGame, "ninegame"},
};

/// This channel names its platform and provider in its extra information.
constexpr std::string_view kInternalChannel = "internal";

/// Null if there is no Android side.
JavaObject ChannelSdk()
{
    try {
        return Java::Class(ZubSdk::kJavaClass).Call<JavaObject>("getInstance");
    } catch (const JavaException&) {
        return {};
    }
}

/// For calls whose failure the game can do without.
template <class Use>
void TryWithChannel(Use use)
{
    try {
        use(ChannelSdk());
    } catch (const JavaException& error) {
        SdkLog("Android channel sdk call failed: {0}", error.what());
    }
}

bool Invoke(ZubSdk::Action action, const JavaList& arguments)
{
    const JavaObject sdk = ChannelSdk();
    if (sdk) {
        sdk.Invoke(EnumName(action), arguments);
    }
    return static_cast<bool>(sdk);
}

/// A notice of the channel: the setter that registers its listener, the listener's interface and method, the line
/// that it logs and the code that it reports.
struct Notice
{
    const char* Setter;
    const char* Interface;
    const char* Method;
    const char* Line;
    ResultCode Code;
};

constexpr Notice kAntiAddiction{"setAntiAddictionListener", "com.k8zzub.listener.IAntiAddictionListener",
                                "onAntiAddiction", "Android channel sdk onAntiAddiction.", ResultCode::AntiAddiction};
constexpr Notice kMustUpdate{"setMustUpdateListener", "com.k8zzub.listener.IMustUpdateListener", "onMustUpdate",
                             "Android channel sdk onMustUpdate.", ResultCode::MustUpdate};
constexpr Notice kRejectPrivacy{"setRejectPrivacyListener", "com.k8zzub.listener.IRejectPrivacyListener",
                                "onRejectPrivacy", "Android channel sdk onRejectPrivacy.",
                                ResultCode::RejectPrivacyProtocol};

void ListenToNotice(const Notice& notice, const ExitCallBack& callback)
{
    const JavaObject listener(notice.Interface);
    listener.Define(notice.Method, [notice, callback] {
        SdkLog(notice.Line);
        // On the main thread: the game answers with its own objects, which no other thread may touch.
        ThreadManager::RunInMainThread([code = notice.Code, callback] { callback(code, ""); });
    });
    TryWithChannel([&](const JavaObject& sdk) { sdk.Call(notice.Setter, listener); });
}

std::string ChannelCode()
{
    const JavaObject sdk = ChannelSdk();
    return sdk ? sdk.Call<std::string>("getCcn") : "";
}

const Store* FindStore(std::string_view code)
{
    const Store* store = std::ranges::find(kStores, code, &Store::Code);
    return store == std::end(kStores) ? nullptr : store;
}

std::string ExtraInfo(std::string_view getter, std::string_view member)
{
    const auto text = ChannelSdk().Call<std::string>(getter);
    const Json info = IsBlank(text) ? Json() : Json::Parse(text);
    return info.IsNull() ? "" : info.AsObject().GetOr(member).Text();
}

Platform ParsePlatform(const std::string& nameOrNumber)
{
    if (const std::optional<int> number = TryParse<int>(nameOrNumber)) {
        const auto platform = static_cast<Platform>(*number);
        return IsDefined(platform) ? platform : Platform::Unknown;
    }
    return TryParseEnum<Platform>(nameOrNumber).value_or(Platform::Unknown);
}

} // namespace

void ZubSdk::Init()
{
    const JavaObject listener("com.k8zzub.listener.IInitListener");
    listener.Define("onSuccess", [] { SdkLog("Android channel sdk init success."); });
    listener.Define("onFailed", [](const std::string& msg) { SdkLog("Android channel sdk init fail.msg={0}", msg); });
    TryWithChannel([&](const JavaObject& sdk) { sdk.Call(EnumName(Action::Init), Java::CurrentActivity(), listener); });
}

bool ZubSdk::HasChannelExitDialog()
{
    bool hasDialog = false;
    TryWithChannel(
        [&](const JavaObject& sdk) { hasDialog = sdk.Call<bool>(EnumName(Action::IsChannelHasExitDialog)); });
    return hasDialog;
}

void ZubSdk::ExitGame(const ManagerCallback& callback)
{
    const auto report = [callback](bool success, const std::string& message) {
        // On the main thread: the game answers with its own objects, which no other thread may touch.
        ThreadManager::RunInMainThread([callback, success, message] { callback(success, message, ""); });
    };
    const JavaObject listener("com.k8zzub.listener.IExitListener");
    listener.Define("onSuccess", [report] {
        SdkLog("Android channel sdk exit success.");
        report(true, "exit game success");
    });
    listener.Define("onFailed", [report](const std::string& msg) {
        SdkLog("Android channel sdk exit fail.msg={0}", msg);
        report(false, "exit game fail, msg=" + msg);
    });
    TryWithChannel([&](const JavaObject& sdk) { sdk.Call(EnumName(Action::Exit), Java::CurrentActivity(), listener); });
}

void ZubSdk::SubmitRoleInfo(int type, const std::string& roleId, const std::string& roleName, int64_t roleLevel,
                            int64_t roleCreateTime, const std::string& zoneId, const std::string& zoneName)
{
    TryWithChannel([&](const JavaObject& sdk) {
        const JavaObject role = Java::New(kRoleInfoClass);
        role.Call("setRoleId", roleId);
        role.Call("setRoleName", roleName);
        role.Call("setRoleLevel", ToString(roleLevel));
        role.Call("setRoleCreateTime", ToString(roleCreateTime));
        role.Call("setServerId", zoneId);
        role.Call("setServerName", zoneName);
        sdk.Call("submitRoleInfo", Java::CurrentActivity(), role, type);
    });
}

void ZubSdk::SetUserInfoUid(const std::string& uid)
{
    TryWithChannel([&](const JavaObject& sdk) { sdk.Call<JavaObject>("getUserInfo").Call("setUid", uid); });
}

void ZubSdk::SetAntiAddictionListener(const ExitCallBack& exitCallBack)
{
    ListenToNotice(kAntiAddiction, exitCallBack);
}

void ZubSdk::SetMustUpdateListener(const ExitCallBack& exitCallBack)
{
    ListenToNotice(kMustUpdate, exitCallBack);
}

void ZubSdk::SetRejectPrivacyListener(const ExitCallBack& exitCallBack)
{
    ListenToNotice(kRejectPrivacy, exitCallBack);
}

bool ZubSdk::Call(Action action, const JavaValue& listenerOrText)
{
    return Invoke(action, {Java::CurrentActivity(), listenerOrText});
}

bool ZubSdk::Call(Action action, const JavaValue& object, const JavaObject& listener)
{
    return Invoke(action, {Java::CurrentActivity(), object, listener});
}

bool ZubSdk::CallWithOutActivity(Action action, const JavaObject& listener)
{
    return Invoke(action, {JavaValue(listener)});
}

Platform ZubSdk::GetPlatformFromCcn(Platform def)
{
    const std::string code = ChannelCode();
    if (const Store* store = FindStore(code)) {
        return store->LoginPlatform;
    }
    if (code == kInternalChannel) {
        return ParsePlatform(ExtraInfo("getLoginExtraInfo", "login_type"));
    }
    if (!IsBlank(code)) {
        SdkLog("Fail parser ccn value 2 platform which not defined.{0}", code);
    }
    return def;
}

std::string ZubSdk::GetProviderFromCcn()
{
    const std::string code = ChannelCode();
    if (const Store* store = FindStore(code)) {
        return store->PayProvider;
    }
    if (code == kInternalChannel) {
        return ExtraInfo("getPayExtraInfo", "pay_type");
    }
    if (!IsBlank(code)) {
        SdkLog("Fail parser ccn value 2 provider which not defined.{0}", code);
    }
    return {};
}

} // namespace ZUB
