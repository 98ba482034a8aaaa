/*
 * Asks the Java side for the id with a one-method listener and passes the answer to the caller's
 * callback on the main thread.
 */
#include "sdk/android/GoogleAdvertisingId.h"

#include "engine/java/Java.h"
#include "sdk/dispatch/ZubThreadMgr.h"
#include "sdk/util/LogUtil.h"

namespace ZUB {

void GoogleAdvertisingId::LoadAdvertisingId(const Action<const std::string&>& callback)
{
    const JavaObject listener("com.k8z.google.ads.OnAdvertisingIdLoadListener");
    listener.Define("onAdvertisingIdLoad", [callback](const std::string& id) {
        ZubThreadMgr::RunInMainThread([callback, id] { callback(id); });
    });
    try {
        Java::Class(kJavaClass).Call("loadAdvertisingId", Java::CurrentActivity(), listener);
    } catch (const JavaException& error) {
        SdkLog("Exception load advertising id.e={0}", error.what());
        // Runs directly on the caller's thread, so a caller must be ready for the answer before
        // this method returns.
        callback("");
    }
}

} // namespace ZUB
