#pragma once

#include "sdk/auth/SDKAuth.h"

namespace ZUB {

/// The SDK's ready-made popup that binds the current account to Google or Facebook. The game opens it; nothing in the
/// SDK does. Main thread.
///
/// Only one popup is on screen: a second `Show` destroys the first.
class AccountBindView
{
public:
    static constexpr int BindGoogle = 0;
    static constexpr int BindFacebook = 1;
    static constexpr const char* kLayout = "Prefabs/AccountBind";

    /// `callBack` hears the binding's end, after the popup has gone; closing it tells nothing.
    static void Show(SDKAuthInitparameter bindParam, const SDKAuth::AuthCallBack& callBack);
    static void StartAccountBind(SDKAuthInitparameter bindParam, const SDKAuth::AuthCallBack& callBack);
    static void Destroy();
    /// Null while none is shown.
    static Ref<Node> Current();
};

} // namespace ZUB
