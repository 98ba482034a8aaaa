#pragma once

#include "base/text/EnumNames.h"
#include "engine/java/JavaObject.h"
#include "sdk/hub/ManagerCallbacks.h"
#include "sdk/login/LoginCallbacks.h"
#include "sdk/login/Platform.h"

#include <cstdint>
#include <string>

namespace ZUB {

/// The bridge to the Android side of the SDK, which speaks for the store that the game came from. Without that side
/// every operation does nothing or gives its default. Callbacks given here run on the main thread.
class ZubSdk
{
public:
    /// Each is spelled as the Java method that it calls.
    enum class Action
    {
        Init,
        LoginInit,
        Login,
        LoginRefreshToken,
        Logout,
        Pay,
        IsChannelHasExitDialog,
        Exit,
        InitLogin,
        PayInit,
        PayBuyItem,
        PayConsume,
        PayProductList,
        PayVerifySuccess,
        QueryPurchase,
        SetLoginExtraInfo,
        SetPayExtraInfo,
        setPayListener,
    };

    static constexpr const char* kJavaClass = "com.k8zzub.ZubSdk";
    static constexpr const char* kRoleInfoClass = "com.k8zzub.bean.RoleInfo";

    // These never throw.
    static void Init();
    static bool HasChannelExitDialog();
    static void ExitGame(const ManagerCallback& callback);
    static void SubmitRoleInfo(int type, const std::string& roleId, const std::string& roleName, int64_t roleLevel,
                               int64_t roleCreateTime, const std::string& zoneId, const std::string& zoneName);
    static void SetUserInfoUid(const std::string& uid);
    static void SetAntiAddictionListener(const ExitCallBack& exitCallBack);
    static void SetMustUpdateListener(const ExitCallBack& exitCallBack);
    static void SetRejectPrivacyListener(const ExitCallBack& exitCallBack);

    // These tell whether there was an Android side to call, and let its exceptions through. The first two put the
    // activity before the arguments. A listener is called on a thread of that side.
    static bool Call(Action action, const JavaValue& listenerOrText);
    static bool Call(Action action, const JavaValue& object, const JavaObject& listener);
    static bool CallWithOutActivity(Action action, const JavaObject& listener);

    // What the channel's code stands for. They throw if the Android side does, or if its extra information is
    // malformed.
    static Login::Platform GetPlatformFromCcn(Login::Platform def = Login::Platform::Unknown);
    static std::string GetProviderFromCcn();
};

ENUM_NAMES(ZubSdk::Action, Init, LoginInit, Login, LoginRefreshToken, Logout, Pay, IsChannelHasExitDialog, Exit,
           InitLogin, PayInit, PayBuyItem, PayConsume, PayProductList, PayVerifySuccess, QueryPurchase,
           SetLoginExtraInfo, SetPayExtraInfo, setPayListener)

} // namespace ZUB
