#pragma once

#include "sdk/login/Proxy.h"
#include "sdk/records/SDKAuthChannelUserInfo.h"

#include <optional>

namespace ZUB {

/// The LINE log-in, through `LineSdk`. The account service gets the LINE user id and the ID token. Main thread.
class LineLoginProxy final : public Login::Proxy
{
public:
    LineLoginProxy() : Proxy(Login::Platform::Line) {}

    void Init(const LoginCallBack& cb, const std::string& arg0, const std::string& arg1, bool debugMode) override;
    void Login(const LoginCallBack& cb, bool force, const std::string& pers) override;
    void Logout(const LoginCallBack& cb) override;
    void RefreshAccessToken(const LoginCallBack& cb, bool force) override;
    void GetUserInfoWithThirdChannel(const LoginCallBack& cb, const Json& extension) override;

private:
    bool isInit = false;
    std::optional<SDKAuthChannelUserInfo> m_UserInfo;
};

} // namespace ZUB
