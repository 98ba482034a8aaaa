/*
 * Hands the Android side a listener and turns each of its calls into a log line and one hub event,
 * chosen by the flag: true for entering the foreground, false for the background.
 */
#include "sdk/android/ForegroundChangeTool.h"

#include "engine/java/Java.h"
#include "sdk/hub/V3SDKManager.h"

namespace ZUB {

void ForegroundChangeTool::BootstrapInit()
{
    const JavaObject listener("com.k8z.activity.OnForegroundChange");
    listener.Define("OnForegroundChanged",
                    [](bool foreground, const JavaObject& /*activity*/) { OnForegroundChanged(foreground); });
    // The listener is registered under a fixed key; its method drops the activity and passes on
    // the flag alone.
    Guarded([&] { Java::New(kJavaClass).Call("put", "ActivityLifecycleKey", listener); });
}

void ForegroundChangeTool::OnForegroundChanged(bool foreground)
{
    LogInfo(Concat("进入--------", foreground ? "前台" : "后台"));
    V3SDKManager::Instance().FireEvent(foreground ? V3EventType::OnApplicationEnterForeground
                                                  : V3EventType::OnApplicationEnterBackground);
}

} // namespace ZUB
