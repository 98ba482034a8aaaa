#pragma once

#include "base/object/Callback.h"
#include "base/text/EnumNames.h"
#include "core/frame/TimerManager.h"
#include "core/sdkhost/SDKBase.h"
#include "online/proxies/ProxyRegistry.h"

#include <string>

namespace QEL {

/// The door to sharing on social networks: each call names a platform and goes to its proxy, or nowhere.
/// A plug-in of `SDKMgr`. Main thread only.
class SDKShare final : public SDKBase
{
public:
    enum class Platform
    {
        Facebook = 1,
        GooglePlay = 2,
        WeiXin = 3,
        QQ = 4,
        WeiBo = 5,
        WhatsApp = 6,
    };

    enum class ResultCode
    {
        OK = 1,
        Error = 2,
        AppNotInstall = 3,
    };

    using ShareCallBack = Action<ResultCode, const std::string&>;

    static void Bootstrap();
    static bool CheckInst();
    static void Ok(const ShareCallBack& cb, const std::string& msg) { cb(ResultCode::OK, msg); }
    static void Error(const ShareCallBack& cb, const std::string& msg) { cb(ResultCode::Error, msg); }

    static void Init(Platform platform, const ShareCallBack& cb, const std::string& arg1 = "",
                     const std::string& arg2 = "", bool debugMode = false);
    static void ShareText(Platform platform, const std::string& title, const std::string& description, bool flag,
                          const ShareCallBack& cb, const std::string& contentUrl = "",
                          const std::string& imageWebUrl = "", const std::string& userId = "");
    /// Succeeds when the player comes back to the game within 10 seconds.
    static void ShareLinkUrl(Platform platform, const std::string& title, const std::string& description,
                             const std::string& url, bool flag, const ShareCallBack& cb,
                             const std::string& imageWebUrl = "", const std::string& userId = "");
    static void ShareImage(Platform platform, const std::string& imagePath, bool flag, const ShareCallBack& cb,
                           const std::string& message = "", const std::string& userId = "");
    static void Request(Platform platform, const std::string& message, const ShareCallBack& cb,
                        const std::string& title, int actionType, const std::string& objectId,
                        const std::string& listTo, const std::string& listFilters, const std::string& listExcludeIds,
                        int maxRecipients, const std::string& data);
    static void Invite(Platform platform, const std::string& appUrl, const std::string& imageUrl,
                       const ShareCallBack& cb);
    static void GetFriendsList(Platform platform, const ShareCallBack& cb);
    static void DoAPI(Platform platform, const std::string& query, int methodType, const ShareCallBack& cb,
                      const std::string& jsonData);

    void SDKAppFocusChange(bool isFocus) override;
};
ENUM_NAMES(SDKShare::Platform, Facebook, GooglePlay, WeiXin, QQ, WeiBo, WhatsApp)
ENUM_NAMES(SDKShare::ResultCode, OK, Error, AppNotInstall)

namespace Share {

/// The base of the sharing proxies; it follows a link share until the player returns. What a proxy does not
/// override does nothing and never calls back.
class Proxy : public Object, public ProxyRegistry<Proxy, SDKShare::Platform>
{
public:
    using ShareCallBack = SDKShare::ShareCallBack;

    static constexpr double ShareTimeoutSeconds = 10;

    SDKShare::Platform mode() const { return m_Mode; }
    bool IsSharing() const { return m_IsSharing; }

    static void SDKUpdate() { ForEach(&Proxy::Update); }
    static void SDKAppPauseChange(bool isPause) { ForEach(&Proxy::OnAppPauseChange, isPause); }
    static void SDKAppFocusChange(bool isFocus) { ForEach(&Proxy::OnAppFocusChange, isFocus); }

    virtual void Init(const ShareCallBack& /*cb*/, const std::string& /*arg1*/, const std::string& /*arg2*/,
                      bool /*debugMode*/)
    {}
    virtual void ShareText(const std::string& /*title*/, const std::string& /*description*/, bool /*flag*/,
                           const ShareCallBack& /*cb*/, const std::string& /*contentUrl*/,
                           const std::string& /*imageWebUrl*/, const std::string& /*userId*/)
    {}
    /// Begins to follow the share; a proxy that overrides it runs this first.
    virtual void ShareLinkUrl(const std::string& title, const std::string& description, const std::string& url,
                              bool flag, const ShareCallBack& cb, const std::string& imageWebUrl,
                              const std::string& userId);
    virtual void ShareImage(const std::string& /*imagePath*/, bool /*flag*/, const ShareCallBack& /*cb*/,
                            const std::string& /*message*/, const std::string& /*userId*/)
    {}
    virtual void Invite(const std::string& /*appUrl*/, const std::string& /*imageUrl*/, const ShareCallBack& /*cb*/) {}
    virtual void GetFriendsList(const ShareCallBack& /*cb*/) {}
    virtual void Request(const std::string& /*message*/, const ShareCallBack& /*cb*/, const std::string& /*title*/,
                         int /*actionType*/, const std::string& /*objectId*/, const std::string& /*listTo*/,
                         const std::string& /*listFilters*/, const std::string& /*listExcludeIds*/,
                         int /*maxRecipients*/, const std::string& /*data*/)
    {}
    virtual void DoAPI(const std::string& /*query*/, int /*methodType*/, const ShareCallBack& /*cb*/,
                       const std::string& /*jsonData*/)
    {}
    virtual void Update() {}
    virtual void OnAppPauseChange(bool /*isPause*/) {}
    /// The player's return answers the share in progress.
    virtual void OnAppFocusChange(bool isFocus);

protected:
    explicit Proxy(SDKShare::Platform mode) : m_Mode(mode) {}

    ShareCallBack m_ShareCallback;
    bool m_IsSharing = false;
    TimerHandler m_Timer;

private:
    SDKShare::Platform m_Mode;
};

} // namespace Share

/// Shares a link through the social network's SDK. Registered only where that SDK is installed.
class FacebookShare final : public Share::Proxy
{
public:
    FacebookShare() : Proxy(SDKShare::Platform::Facebook) {}

    static void BootstrapInit();

    void Init(const ShareCallBack& cb, const std::string& arg1, const std::string& arg2, bool debugMode) override;
    void ShareLinkUrl(const std::string& title, const std::string& description, const std::string& url, bool flag,
                      const ShareCallBack& cb, const std::string& imageWebUrl, const std::string& userId) override;
};

/// Hands a text with the link to the messaging app. Registered only where the phone's send intent is there.
class WhatsAppShare final : public Share::Proxy
{
public:
    static constexpr const char* packageName = "com.whatsapp";

    WhatsAppShare() : Proxy(SDKShare::Platform::WhatsApp) {}

    static void BootstrapInit();

    void Init(const ShareCallBack& cb, const std::string& arg1, const std::string& arg2, bool debugMode) override;
    void ShareLinkUrl(const std::string& title, const std::string& description, const std::string& url, bool flag,
                      const ShareCallBack& cb, const std::string& imageWebUrl, const std::string& userId) override;
};

} // namespace QEL
