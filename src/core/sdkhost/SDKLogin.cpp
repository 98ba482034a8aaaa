#include "core/sdkhost/SDKLogin.h"

#include "core/sdkhost/SDKMgr.h"

namespace QEL {

void SDKLogin::Bootstrap()
{
    const Ptr<SDKLogin> login = New<SDKLogin>();
    login->Order = 1;
    login->IdentifyID = "SDKLogin";
    SDKMgr::RegisterSDK(login);
}

} // namespace QEL
