/*
 * Makes the log-in plug-in and registers it with order 1, so that plug-ins of order 0 start before
 * it.
 */
#include "core/sdkhost/SDKLogin.h"

#include "base/log/Log.h"
#include "core/sdkhost/SDKMgr.h"

namespace QEL {

void SDKLogin::Bootstrap()
{
    try {
        _inst = New<SDKLogin>();
        _inst->Order = 1;
        _inst->IdentifyID = "SDKLogin";
        SDKMgr::RegisterSDK(_inst);
    } catch (const std::exception&) {
        LogWarning("SDKLogin Bootstrap Faild!");
    }
}

} // namespace QEL
