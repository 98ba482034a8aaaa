#include "sdk/android/DesktopAndroid.h"

#include "engine/java/Java.h"
#include "engine/loop/Lifecycle.h"
#include "sdk/android/DesktopMediaPicker.h"
#include "sdk/android/DesktopPayChannels.h"
#include "sdk/android/DesktopPlayStore.h"
#include "sdk/android/DesktopPushMessaging.h"
#include "sdk/android/ForegroundChangeTool.h"
#include "sdk/android/ZubSdk.h"

namespace ZUB {
namespace {

void Refuse(const JavaObject& /*activity*/, const JavaObject& listener)
{
    listener.Call("onFailed", DesktopAndroid::kNotAvailable);
}

/// Makes methods that have no result and no listener to answer.
void Ignore(const JavaObject& object, std::initializer_list<const char*> methods)
{
    for (const char* method : methods) {
        object.DefineVariadic(method, [](const JavaList&) { return JavaValue(); });
    }
}

JavaObject InstallChannel()
{
    const JavaObject role(ZubSdk::kRoleInfoClass);
    Ignore(role, {"setRoleId", "setRoleName", "setRoleLevel", "setRoleCreateTime", "setServerId", "setServerName"});
    Java::RegisterClass(ZubSdk::kRoleInfoClass).Define(Java::kConstructor, [role] { return role; });

    JavaObject channel(ZubSdk::kJavaClass);
    channel.Define("Init", &Refuse).Define("Exit", &Refuse);
    channel.Define("IsChannelHasExitDialog", [] { return false; });
    Ignore(channel, {"getCcn", "getLoginExtraInfo", "getPayExtraInfo", "submitRoleInfo", "setAntiAddictionListener",
                     "setMustUpdateListener", "setRejectPrivacyListener", "SetPayExtraInfo"});
    Java::RegisterClass(ZubSdk::kJavaClass).Define("getInstance", [channel] { return channel; });
    return channel;
}

/// The game has one foreground listener, which replaces the one before.
void ListenToPause(const std::string& /*key*/, const JavaObject& listener)
{
    static CallbackId registration;
    Lifecycle::PauseChanged().Remove(registration);
    registration = Lifecycle::PauseChanged().Add(
        [listener](bool paused) { listener.Call("OnForegroundChanged", !paused, Java::CurrentActivity()); });
}

void InstallActivityLifecycle()
{
    Java::RegisterClass(ForegroundChangeTool::kJavaClass).Define(Java::kConstructor, [] {
        return JavaObject(ForegroundChangeTool::kJavaClass).Define("put", &ListenToPause);
    });
}

} // namespace

JavaObject DesktopAndroid::Install()
{
    InstallActivityLifecycle();
    DesktopPlayStore::Install();
    DesktopPushMessaging::Install().Reset();
    DesktopMediaPicker::Install().Reset();
    const JavaObject channel = InstallChannel();
    DesktopPayChannels::Install(channel);
    return channel;
}

} // namespace ZUB
